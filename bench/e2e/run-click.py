#!/usr/bin/env python3
"""Click to wire and click to the settled page, through the real program.

The program runs on an Xvfb screen, held to a few cores (--cpus, default 6,7) beside busy processes
spinning on the same cores (--busy, default 4), logged in by itself to the simulator with sixteen
live D1 channels at 2 Mbit/s. The operator's clicks are made with the X test extension on the split
buttons, in turn four tiles and sixteen: each changes the channels shown, so the program asks the
recorder for them (LIVE_REQ) and lays the video window out anew. For each click:
- click to wire: the click until the simulator has read the request (its own log, read here as it
  is written, on this process's clock);
- click to settled page: the click until the screen shows the new layout (a pixel of the video
  window that is a gap between tiles in sixteen tiles and picture in four, read from the X server:
  what the operator sees).
Prints p50, p99 and the maximum of each, and how many took longer than 250 ms.

Usage: run-click.py <build folder> [--clicks 60] [--interval 500] [--cpus 6,7] [--busy 4]
"""
import argparse
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from benchsession import banner, load, program_environment, start_simulator, start_xvfb

GREY = (150, 150, 150)  # the video window's gap colour
VIDEO_AREA = (53, 72, 868, 620)  # the video window in the main window
SPLIT_BUTTON = lambda i: (872 + 17, 73 + 34 * i + 17)  # split button i (0: one tile ... 8: sixteen)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("no X display " + display)
        self.root = self.x11.XDefaultRootWindow(self.dpy)

    def line(self, x, y, width):
        """The colours of `width` pixels from (x, y) on the screen."""
        image = self.x11.XGetImage(self.dpy, self.root, x, y, width, 1, 0xFFFFFFFF, 2)
        if not image:
            return []
        raw = ctypes.string_at(image.contents.data, width * 4)
        self.x11.XFree(image.contents.data)
        self.x11.XFree(image)
        return [(raw[4 * i + 2], raw[4 * i + 1], raw[4 * i]) for i in range(width)]

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XFlush(self.dpy)


def percentile(values, share):
    if not values:
        return 0
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--clicks", type=int, default=60)
    parser.add_argument("--interval", type=int, default=500)
    parser.add_argument("--cpus", default="6,7")
    parser.add_argument("--busy", type=int, default=4)
    parser.add_argument("--warmup", type=int, default=5)
    o = parser.parse_args()
    # Ended from outside, it still takes its processes with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    bin_dir = os.path.join(os.path.abspath(o.build), "bin")
    work = tempfile.mkdtemp(prefix="kelo-click-")
    children = []
    try:
        print(banner(), flush=True)
        sim, port = start_simulator(bin_dir)
        children.append(sim)
        requests = []  # the monotonic times the simulator read a LIVE_REQ
        lock = threading.Lock()

        def read_log():
            for line in sim.stderr:
                if "recv LIVE_REQ" in line:
                    with lock:
                        requests.append(time.monotonic_ns())

        threading.Thread(target=read_log, daemon=True).start()

        xvfb, display, screen = start_xvfb(Screen)
        children.append(xvfb)
        taskset = ["taskset", "-c", o.cpus] if o.cpus else []
        for _ in range(o.busy):
            children.append(subprocess.Popen(taskset + ["sh", "-c", "while :; do :; done"]))
        shot = os.path.join(work, "login.png")
        env = program_environment(work, display, port, KELO_TEST_SCREENSHOT=shot,
                                  KELO_TEST_SCREENSHOT_DELAY_MS="1000")
        program = subprocess.Popen(taskset + [os.path.join(bin_dir, "kelo1000")], env=env,
                                   stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "program.log"), "w"))
        children.append(program)
        deadline = time.monotonic() + 120
        while not (os.path.exists(shot) and os.path.getsize(shot) > 0) and time.monotonic() < deadline:
            time.sleep(0.05)
        if not os.path.exists(shot):
            with open(os.path.join(work, "program.log")) as f:
                sys.exit("no login: " + f.read()[-2000:])
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)],
                               env=dict(os.environ, DISPLAY=display), capture_output=True, text=True).stdout.split()
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[0]],
                                  env=dict(os.environ, DISPLAY=display), capture_output=True, text=True).stdout
        wx = int(re.search(r"X=(\d+)", geometry).group(1))
        wy = int(re.search(r"Y=(\d+)", geometry).group(1))
        time.sleep(o.warmup)

        # A row through the first row of sixteen tiles: its first gap between tiles is picture in four.
        left, top, right, bottom = VIDEO_AREA
        row_y = wy + top + (bottom - top) // 8
        row = screen.line(wx + left, row_y, right - left)
        gaps = [i for i, c in enumerate(row) if c == GREY and 20 < i < (right - left) // 2 - 20]
        if not gaps:
            sys.exit("no gap between the tiles found: the sixteen tiles are not shown")
        probe_x = wx + left + gaps[0]

        def sixteen_shown():
            pixel = screen.line(probe_x, row_y, 1)
            return bool(pixel) and pixel[0] == GREY

        print(f"== {o.clicks} clicks, one every {o.interval} ms, program on cores {o.cpus or 'all'} beside "
              f"{o.busy} busy processes; load {load()}", flush=True)
        wire, settled, lost = [], [], 0
        for n in range(o.clicks):
            want_sixteen = n % 2 == 1
            bx, by = SPLIT_BUTTON(8 if want_sixteen else 1)
            with lock:
                seen = len(requests)
            start = time.monotonic_ns()
            screen.click(wx + bx, wy + by)
            end = start + 10_000_000_000
            while sixteen_shown() != want_sixteen and time.monotonic_ns() < end:
                time.sleep(0.001)
            done = time.monotonic_ns()
            if sixteen_shown() == want_sixteen:
                settled.append((done - start) / 1e6)
            else:
                lost += 1
            wire_end = time.monotonic_ns() + 5_000_000_000
            while time.monotonic_ns() < wire_end:
                with lock:
                    if len(requests) > seen:
                        wire.append((requests[seen] - start) / 1e6)
                        break
                time.sleep(0.001)
            rest = start / 1e9 + o.interval / 1000 - time.monotonic()
            if rest > 0:
                time.sleep(rest)
        print(f"click to wire:         p50 {percentile(wire, 0.5):.0f} ms, p99 {percentile(wire, 0.99):.0f} ms, "
              f"max {max(wire, default=0):.0f} ms, {sum(w > 250 for w in wire)} of {len(wire)} over 250 ms")
        print(f"click to settled page: p50 {percentile(settled, 0.5):.0f} ms, p99 {percentile(settled, 0.99):.0f} "
              f"ms, max {max(settled, default=0):.0f} ms, {sum(s > 250 for s in settled)} of {len(settled)} over "
              f"250 ms, {lost} never settled")
        print(f"load at the end {load()}", flush=True)
    finally:
        for child in reversed(children):
            child.kill()
            child.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
