"""What the benches that drive the real program share: the simulator, an Xvfb screen of their own
and the program's environment, logged in by itself."""
import os
import re
import subprocess
import sys
import threading
import time


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def banner():
    """The first line of a bench's report: when, on how many cores, at what load."""
    return f"== {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, {os.cpu_count()} cores, load {load()}"


def start_simulator(bin_dir, *options):
    """The simulator with sixteen D1 channels at 2 Mbit/s and its log on stderr (left to the caller to
    read); returns it and its port once it listens. Its standard output is read to the end here."""
    sim = subprocess.Popen([os.path.join(bin_dir, "kelo-recorder-sim"), "--port", "0", "--channels", "16",
                            "--resolution", "d1", "--loop-seconds", "2", "--bitrate", "2000", *options, "-v"],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    port = None
    for line in sim.stdout:
        m = re.match(r"port (\d+)", line)
        if m:
            port = int(m.group(1))
            break
    if port is None:
        sim.kill()
        sim.wait()
        sys.exit("the simulator did not start")
    threading.Thread(target=lambda: [None for _ in sim.stdout], daemon=True).start()
    return sim, port


def start_xvfb(connect=None):
    """An Xvfb screen of its own: a number no other server holds (its lock file), the server checked to
    be alive once it accepts clients, so that clicks never reach another screen. `connect(display)`,
    when given, is tried until it connects (it raises RuntimeError until then). Returns the server,
    its display name and what `connect` returned."""
    for number in range(300 + os.getpid() % 400, 800):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        display = f":{number}"
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stderr=subprocess.DEVNULL)
        connection = None
        for _ in range(200):
            if xvfb.poll() is not None:
                break
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                if connect is None:
                    time.sleep(0.3)
                    break
                try:
                    connection = connect(display)
                    break
                except RuntimeError:
                    pass
            time.sleep(0.05)
        if xvfb.poll() is None and (connect is None or connection is not None):
            return xvfb, display, connection
        xvfb.kill()
        xvfb.wait()
    sys.exit("Xvfb did not start")


def program_environment(work, display, port, **extra):
    """The program's environment: a home of its own under `work`, logged in to the simulator."""
    env = dict(os.environ, DISPLAY=display, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               KELO_REMOVABLE_MEDIA="0", KELO_TEST_CONNECT=f"127.0.0.1:{port}:admin:1234", **extra)
    env.pop("QT_QPA_PLATFORM", None)
    return env
