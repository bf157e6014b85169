# What the shell benches that drive the real program share; sourced, not run.

# start_simulator FOLDER [OPTION...]: the simulator with sixteen D1 channels in the background, its
# output in FOLDER/sim.out and its log in FOLDER/sim.err; sets sim_pid and, once it listens, port.
start_simulator() {
  local folder=$1
  shift
  "$bin/kelo-recorder-sim" --port 0 --channels 16 --resolution d1 "$@" > "$folder/sim.out" 2> "$folder/sim.err" &
  sim_pid=$!
  for _ in $(seq 1 1200); do
    grep -q '^port ' "$folder/sim.out" 2>/dev/null && break
    sleep 0.1
  done
  port=$(sed -n 's/^port //p' "$folder/sim.out")
  [ -n "$port" ] || { echo "the simulator did not start" >&2; exit 1; }
}
