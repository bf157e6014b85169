#!/usr/bin/env bash
# The real program's CPU by thread while it shows sixteen live D1 channels (2 Mbit/s each, from the
# simulator) in the 16-split layout, full screen on an Xvfb screen of the given size or in the main
# window: the program logs in by itself (KELO_TEST_CONNECT), the full-screen button is clicked with
# xdotool, and after a warm-up the CPU seconds of its threads are read from /proc over the measured
# window: the UI thread, the channel decoders (kelo-dec-NN), Qt's pooled threads and the rest.
# Then the floor in the same run: the same sixteen streams decoded in real time in one process, each
# picture scaled once to the tile's size (kelo_bench_live_video --baseline --tile).
# KELO_BENCH_FLOOR_DIR takes the floor's program from another build (to run an older program beside it).
# KELO_BENCH_PERF=FILE records the UI thread's samples over the window with perf.
# KELO_BENCH_SCALE sets the program's QT_SCALE_FACTOR (the screen's density, 2 for a 2x desktop).
# Usage: run-full-screen.sh <build folder> [seconds] [WIDTHxHEIGHT] [full|window]
set -euo pipefail
. "$(dirname "$0")/benchsession.sh"
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-20}
screen=${3:-1920x1080}
view=${4:-full}
scale=${KELO_BENCH_SCALE:-1}
warmup=${KELO_BENCH_WARMUP:-5}
bin="$build/bin"
work=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== the program, 16-split, $view, screen $screen, scale $scale, ${seconds} s measured after ${warmup} s"
start_simulator "$work" --loop-seconds 2 --bitrate 2000

cat > "$work/one.sh" <<'INNER'
set -euo pipefail
bin=$1; port=$2; dir=$3; seconds=$4; view=$5; scale=$6; warmup=$7
# CPU ticks of every thread of the process: "tid name ticks", the name without spaces.
threads() {
  for stat in /proc/"$1"/task/*/stat; do
    line=$(cat "$stat" 2>/dev/null) || continue
    tid=${line%% *}
    name=${line#*(}; name=${name%)*}; name=${name// /_}
    rest=${line##*) }
    # shellcheck disable=SC2086
    set -- $rest
    echo "$tid $name $(( ${12} + ${13} ))"
  done
}
XDG_CONFIG_HOME="$dir/config" HOME="$dir" KELO_REMOVABLE_MEDIA=0 QT_SCALE_FACTOR="$scale" \
  KELO_TEST_CONNECT="127.0.0.1:$port:admin:1234" KELO_TEST_SCREENSHOT="$dir/login.png" \
  KELO_TEST_SCREENSHOT_DELAY_MS=1000 "$bin/kelo1000" 2>/dev/null &
pid=$!
for _ in $(seq 1 1200); do
  [ -s "$dir/login.png" ] && break
  sleep 0.05
done
[ -s "$dir/login.png" ] || { echo "no login" >&2; kill -9 "$pid"; exit 1; }
if [ "$view" = full ]; then
  # The full-screen button's centre in the main window (889, 396), in the screen's pixels.
  win=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  x=$(awk -v x="$X" -v s="$scale" 'BEGIN { printf "%d", x + 889 * s }')
  y=$(awk -v y="$Y" -v s="$scale" 'BEGIN { printf "%d", y + 396 * s }')
  xdotool mousemove "$x" "$y" click 1
fi
sleep "$warmup"
threads "$pid" > "$dir/before"
if [ -n "${KELO_BENCH_PERF:-}" ]; then
  # The UI thread's own samples over the window, for `perf report` (KELO_BENCH_PERF names the file).
  perf record -q -g -t "$pid" -o "$KELO_BENCH_PERF" -- sleep "$seconds" > /dev/null 2>&1 || sleep "$seconds"
else
  sleep "$seconds"
fi
threads "$pid" > "$dir/after"
import -window root "$dir/screen.png" 2>/dev/null || true
kill -TERM "$pid"
wait "$pid" || true
tick=$(getconf CLK_TCK)
awk -v pid="$pid" -v tick="$tick" -v seconds="$seconds" '
  FNR == NR { before[$1] = $3; next }
  {
    t = ($3 - before[$1]) / tick
    if ($1 == pid) group = "UI thread"
    else if ($2 ~ /^kelo-dec-/) group = "decoder threads"
    else if ($2 ~ /pooled/) group = "Qt pooled threads"
    else group = "other: " $2
    cpu[group] += t; total += t
  }
  END {
    printf "CPU %.2f s over %d s:", total, seconds
    order[1] = "decoder threads"; order[2] = "UI thread"; order[3] = "Qt pooled threads"
    for (i = 1; i <= 3; ++i) { printf " %s %.2f s,", order[i], cpu[order[i]]; delete cpu[order[i]] }
    printf "\n"
    for (g in cpu) if (cpu[g] >= 0.01) printf "  %s %.2f s\n", g, cpu[g]
  }' "$dir/before" "$dir/after"
INNER

mkdir -p "$work/run"
w=${screen%x*}
h=${screen#*x}
xvfb-run -a -s "-screen 0 ${screen}x24" bash "$work/one.sh" "$bin" "$port" "$work/run" "$seconds" "$view" "$scale" "$warmup"
if [ -n "${KELO_BENCH_SHOT:-}" ]; then
  cp "$work/run/screen.png" "$KELO_BENCH_SHOT" 2>/dev/null || true
fi
kill "$sim_pid" 2>/dev/null || true
sim_pid=""
echo "load after the program's run $(cut -d' ' -f1-3 /proc/loadavg)"

# The floor: a 16-split tile of the full screen is a quarter of it each way, in the screen's pixels;
# in the main window (868 x 620) it is 216 x 154.
if [ "$view" = full ]; then
  tile="$(awk -v w="$w" -v s="$scale" 'BEGIN { printf "%d", w / 4 }')x$(awk -v h="$h" 'BEGIN { printf "%d", h / 4 }')"
else
  tile="$(awk -v s="$scale" 'BEGIN { printf "%d", 216 * s }')x$(awk -v s="$scale" 'BEGIN { printf "%d", 154 * s }')"
fi
echo "== the floor: the same streams decoded in real time, each picture scaled once to $tile"
floor=${KELO_BENCH_FLOOR_DIR:-$bin}
KELO_BIN_DIR="$floor" "$floor/kelo_bench_live_video" --baseline --sim-bitrate 2000 --loop-seconds 2 \
  --seconds "$seconds" --tile "$tile" --paced-only
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
