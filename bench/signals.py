#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Two requests to end the ruler in quick succession, as a session's log-off or an impatient
service manager sends them: the first signal, a pause, the second. Counts the exit statuses over
RUNS runs per signal under a private Xvfb, the pauses cycling through DELAYS (milliseconds).
An exit by the signal itself (143 for SIGTERM, 130 for SIGINT, as a shell reports it) means the
second signal ended the program half-way through its shutdown.

Usage: bench/signals.py path/to/zvruler [--unwritable]
  --unwritable  the settings file is a directory: the save fails, the expected status is 1
"""

import collections
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

RUNS = int(os.environ.get("RUNS", "40"))
DELAYS = [int(d) for d in os.environ.get("DELAYS", "0,1,2,5,10,20,50,100").split(",")]


def main():
    exe = os.path.abspath(sys.argv[1])
    unwritable = "--unwritable" in sys.argv[2:]
    work = tempfile.mkdtemp(prefix="zvruler-signals-")
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1920x1080x24",
                             "-noreset", "-nolisten", "tcp"], pass_fds=(write_fd,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        display = ":" + f.readline().strip()
    # A sanitizer build's leak report at exit would change the status; leaks are the tests' concern.
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
               XDG_CONFIG_HOME=os.path.join(work, "config"), ASAN_OPTIONS="detect_leaks=0")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        for signame in ("SIGTERM", "SIGINT"):
            number = getattr(signal, signame)
            counts = collections.Counter()
            by_delay = collections.defaultdict(collections.Counter)
            for run in range(RUNS):
                delay = DELAYS[run % len(DELAYS)]
                settings = os.path.join(work, f"run{run}")
                shutil.rmtree(settings, ignore_errors=True)
                if unwritable:
                    os.mkdir(settings)
                proc = subprocess.Popen([exe, "--settings", settings], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                str(proc.pid), "--name", "^Zelv-Lineal$"], env=env,
                               capture_output=True, timeout=60)
                proc.send_signal(number)
                time.sleep(delay / 1000)
                if proc.poll() is None:
                    proc.send_signal(number)
                try:
                    code = proc.wait(timeout=30)
                    status = 128 - code if code < 0 else code
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
                    status = "hang"
                counts[status] += 1
                by_delay[delay][status] += 1
            summary = ", ".join(f"{n} x {s}" for s, n in sorted(counts.items(), key=str))
            print(f"{signame}: {RUNS} runs: {summary}")
            for delay in DELAYS:
                line = ", ".join(f"{n} x {s}" for s, n in sorted(by_delay[delay].items(), key=str))
                print(f"  {delay:4d} ms: {line}")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
