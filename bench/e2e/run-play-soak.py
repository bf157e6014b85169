#!/usr/bin/env python3
"""Resident memory over a soak of live view with a remote playback every few minutes, through the real program.

The program runs on an Xvfb screen of its own, logged in by itself to the simulator (sixteen D1
channels at 2 Mbit/s; today's first recording is one of every channel, 40 minutes long). Every
--every seconds the operator's clicks start a remote playback (Remote search, Play on the Date/Time
page: today from midnight, every channel), let it play --play seconds, press Stop, close the search
frame that opens again and press Live. The program's memory is read from /proc every 10 s: the
resident set, its anonymous part (the heap and the threads' malloc arenas) and the rest; at the end
of each playback and back in live view its level is printed, and at the end the level of every
round in live view, with the growth from the first round to the last.

The environment of this script reaches the program: MALLOC_ARENA_MAX, MALLOC_TRIM_THRESHOLD_ and
the like compare malloc's settings; KELO_BENCH_PREFIX runs the program under a tool (for example
"heaptrack -o /tmp/soak"), which then stops it with SIGTERM at the end.

Usage: run-play-soak.py <build folder> [--minutes 60] [--every 360] [--play 180] [--warmup 60]
"""
import argparse
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from benchsession import banner, load, program_environment, start_simulator, start_xvfb

# The recorder clock (2026-12-13 14:00 recorder time), the days of recordings and the seed whose
# first recording of the day is one of all sixteen channels, 2375 s from 00:35.
SIM_CLOCK = "1797170400"
SIM_DAYS = "1"
SIM_SEED = "18"

# Places in the windows, from their top-left corners (main window 928 x 698, search frame 618 x 546).
MAIN_RSEARCH = (108, 41)
MAIN_PLAY_STOP = (564, 664)
MAIN_LIVE = (889, 430)
FRAME_PLAY = (549, 489)  # Play of the Date/Time page, the frame's first page
FRAME_CLOSE = (593, 25)


def memory(pid):
    """Resident, anonymous and file-backed resident memory of a process in MB (None once it has gone)."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            text = f.read()
    except OSError:
        return None
    kb = {m.group(1): int(m.group(2)) for m in re.finditer(r"^(\w+):\s+(\d+) kB", text, re.M)}
    rss = kb.get("Rss", 0) / 1024
    anon = kb.get("Anonymous", 0) / 1024
    return rss, anon, rss - anon


class Desktop:
    def __init__(self, display, pid):
        self.env = dict(os.environ, DISPLAY=display)
        self.pid = pid

    def windows(self):
        """The program's visible windows: (x, y, width, height) each."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)], env=self.env,
                               capture_output=True, text=True).stdout.split()
        out = []
        for w in found:
            g = subprocess.run(["xdotool", "getwindowgeometry", "--shell", w], env=self.env, capture_output=True,
                               text=True).stdout
            values = dict(re.findall(r"(\w+)=(\d+)", g))
            if values:
                out.append(tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")))
        return out

    def window(self, width, height, timeout=30):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for w in self.windows():
                if w[2] == width and w[3] == height:
                    return w
            time.sleep(0.2)
        return None

    def click(self, window, place):
        subprocess.run(["xdotool", "mousemove", str(window[0] + place[0]), str(window[1] + place[1]), "click", "1"],
                       env=self.env, check=True)


class SimLog:
    """Counts the simulator's lines by what it received or sent, read as it writes them."""

    def __init__(self, stream):
        self.lock = threading.Lock()
        self.counts = {}
        threading.Thread(target=self.read, args=(stream,), daemon=True).start()

    def read(self, stream):
        for line in stream:
            m = re.match(r"sim: (recv|send) (\w+)", line)
            if m:
                with self.lock:
                    key = m.group(1) + " " + m.group(2)
                    self.counts[key] = self.counts.get(key, 0) + 1
                    if " last" in line:
                        self.counts[key + " last"] = self.counts.get(key + " last", 0) + 1

    def count(self, key):
        with self.lock:
            return self.counts.get(key, 0)

    def wait_more(self, key, seen, timeout=60):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.count(key) > seen:
                return True
            time.sleep(0.1)
        return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--minutes", type=float, default=60)
    parser.add_argument("--every", type=int, default=360, help="seconds from one playback's start to the next")
    parser.add_argument("--play", type=int, default=180, help="seconds each playback plays")
    parser.add_argument("--warmup", type=int, default=60, help="seconds of live view before the first playback")
    o = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    bin_dir = os.path.join(os.path.abspath(o.build), "bin")
    work = tempfile.mkdtemp(prefix="kelo-soak-")
    children = []
    try:
        print(banner(), flush=True)
        sim, port = start_simulator(bin_dir, "--clock", SIM_CLOCK, "--days", SIM_DAYS, "--seed", SIM_SEED)
        children.append(sim)
        log = SimLog(sim.stderr)
        xvfb, display, _ = start_xvfb()
        children.append(xvfb)
        env = program_environment(work, display, port)
        prefix = shlex.split(os.environ.get("KELO_BENCH_PREFIX", ""))
        program = subprocess.Popen(prefix + [os.path.join(bin_dir, "kelo1000")], env=env,
                                   stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "program.log"), "w"))
        children.append(program)
        # Under a tool the program is the tool's child: its memory is read from the program itself.
        pid = program.pid
        if prefix:
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline:
                found = subprocess.run(["pgrep", "-P", str(program.pid), "-x", "kelo1000"], capture_output=True,
                                       text=True).stdout.split()
                if found:
                    pid = int(found[0])
                    break
                time.sleep(0.2)
        desktop = Desktop(display, pid)
        main_window = desktop.window(928, 698, timeout=120)
        if main_window is None or not log.wait_more("send LIVE_DATA", 0, 120):
            sys.exit("no live view")
        print(f"== live view of 16 D1 channels at 2 Mbit/s; a playback of {o.play} s every {o.every} s over "
              f"{o.minutes:g} minutes after {o.warmup} s; MALLOC_ARENA_MAX={os.environ.get('MALLOC_ARENA_MAX', '-')}",
              flush=True)
        t0 = time.monotonic()
        end = t0 + o.minutes * 60
        samples = []  # (seconds, rss, anon, other, phase)
        levels = []  # the live level before each playback: (round, rss, anon)
        phase = "live"

        def sample():
            m = memory(pid)
            if m is not None:
                samples.append((time.monotonic() - t0, *m, phase))
            return m

        def wait_until(when):
            while time.monotonic() < when:
                time.sleep(min(10, max(0.0, when - time.monotonic())))
                sample()

        wait_until(t0 + o.warmup)
        start = t0 + o.warmup
        round_ = 0
        while start + o.play < end:
            wait_until(start)
            before = sample()
            levels.append((round_, before[0], before[1]))
            asked = log.count("recv PLAY_ON_REQ")
            desktop.click(main_window, MAIN_RSEARCH)
            frame = desktop.window(618, 546)
            if frame is None:
                sys.exit("the search frame did not open")
            desktop.click(frame, FRAME_PLAY)
            if not log.wait_more("recv PLAY_ON_REQ", asked):
                sys.exit("no playback asked")
            phase = "play"
            frames0 = log.count("send PLAY_DATA last")
            wait_until(time.monotonic() + o.play)
            played = log.count("send PLAY_DATA last") - frames0
            at_stop = sample()
            stops = log.count("recv RPLAY_STOP")
            desktop.click(main_window, MAIN_PLAY_STOP)
            if not log.wait_more("recv RPLAY_STOP", stops):
                sys.exit("playback did not stop")
            frame = desktop.window(618, 546)
            if frame is not None:
                desktop.click(frame, FRAME_CLOSE)
            lives = log.count("recv LIVE_REQ")
            time.sleep(1)
            desktop.click(main_window, MAIN_LIVE)
            if not log.wait_more("recv LIVE_REQ", lives):
                sys.exit("live view did not come back")
            phase = "live"
            wait_until(time.monotonic() + 30)
            after = sample()
            print(f"round {round_} at {(start - t0) / 60:5.1f} min: live before {before[0]:6.1f} MB "
                  f"(anonymous {before[1]:6.1f}), at Stop {at_stop[0]:6.1f} ({at_stop[1]:6.1f}) after "
                  f"{played} frames sent, live 30 s after {after[0]:6.1f} ({after[1]:6.1f}); load {load()}",
                  flush=True)
            round_ += 1
            start += o.every
        wait_until(end)
        last = sample()
        if last is not None:
            levels.append((round_, last[0], last[1]))
        print("resident memory every minute (MB, anonymous in brackets):")
        minute = -1
        line = []
        for s in samples:
            if int(s[0] // 60) != minute:
                minute = int(s[0] // 60)
                line.append(f"{minute}:{s[1]:.0f}({s[2]:.0f}){'p' if s[4] == 'play' else ''}")
        for i in range(0, len(line), 10):
            print("  " + " ".join(line[i:i + 10]))
        if levels:
            print("live level before each round: " + ", ".join(f"{r[1]:.1f}" for r in levels))
            peak = max(s[1] for s in samples)
            print(f"first {levels[0][1]:.1f} MB (anonymous {levels[0][2]:.1f}), last {levels[-1][1]:.1f} MB "
                  f"(anonymous {levels[-1][2]:.1f}), growth {levels[-1][1] - levels[0][1]:+.1f} MB over "
                  f"{len(levels) - 1} playbacks, peak {peak:.1f} MB; load at the end {load()}", flush=True)
    finally:
        for child in reversed(children):
            if child.poll() is None:
                child.send_signal(signal.SIGTERM)
                try:
                    child.wait(timeout=60)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
