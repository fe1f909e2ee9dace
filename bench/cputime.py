# SPDX-License-Identifier: GPL-3.0-or-later
"""CPU time of the ruler and the X server over a span, for the whole-process benchmarks."""
import glob
import time

SECONDS = 10
RATE = 60


def cpu_ns(pid):
    """CPU time of every thread of a process, in nanoseconds."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def measure(name, ruler, xvfb_pid, action):
    """Runs action and prints the ruler's and the X server's CPU time, scaled to SECONDS of wall
    time; returns both in milliseconds."""
    r0, x0, t0 = cpu_ns(ruler.proc.pid), cpu_ns(xvfb_pid), time.monotonic()
    action()
    r1, x1, t1 = cpu_ns(ruler.proc.pid), cpu_ns(xvfb_pid), time.monotonic()
    wall = t1 - t0
    ruler_ms = (r1 - r0) / 1e6 * SECONDS / wall
    xvfb_ms = (x1 - x0) / 1e6 * SECONDS / wall
    print(f"{name:<44} ruler {ruler_ms:7.1f} ms per {SECONDS} s ({ruler_ms / SECONDS / 10:.3f} % "
          f"of a core)   Xvfb {xvfb_ms:7.1f} ms")
    return ruler_ms, xvfb_ms
