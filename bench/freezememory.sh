#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process cost of a frozen picture through X on a large screen: under a private Xvfb of
# 8192 x 8192 (or WIDTHxHEIGHT), Ctrl+B on the ruler; report how long until the picture's window
# is mapped and the ruler's peak resident memory (VmHWM) before and after, and once the picture
# is shown. Usage: bench/freezememory.sh [path/to/zvruler] [WIDTHxHEIGHT]  (default: build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
zvruler="${1:-$root/build/release/zvruler}"
size="${2:-8192x8192}"
if [ ! -x "$zvruler" ]; then
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_TESTS=OFF >/dev/null
    cmake --build "$root/build/release" --target zvruler >/dev/null
    zvruler="$root/build/release/zvruler"
fi
ZVRULER="$(cd "$(dirname "$zvruler")" && pwd)/$(basename "$zvruler")" ZV_SIZE="$size" \
PYTHONPATH="$root/tests/e2e" exec python3 - "$@" <<'PY'
import os
import subprocess
import threading
import time
from harness import Ruler, XServer, wait_until

width, height = (int(v) for v in os.environ["ZV_SIZE"].split("x"))


class BigScreenRuler(Ruler):
    # A picture of the whole screen to see the window painted costs more than the freeze.
    def wait_painted(self, area, timeout=5.0, required=True):
        pass


def memory(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) // 1024
    return -1


x = XServer(width=width, height=height, ppi=96)
try:
    ruler = BigScreenRuler(x, settings="[Lineal]\nNormalPos=100,300,1700,327\n")
    try:
        ruler.wait_geometry((100, 300, 1600, 27))
        time.sleep(0.5)
        before = memory(ruler.proc.pid, "VmHWM")
        # Taking the picture, until its window is mapped: sampled, as the peak is the process's.
        taking = {"peak": 0, "done": False}

        def sample():
            while not taking["done"]:
                taking["peak"] = max(taking["peak"], memory(ruler.proc.pid, "VmRSS"))
                time.sleep(0.002)
        sampler = threading.Thread(target=sample)
        sampler.start()
        ruler.key("ctrl+b")
        start = time.monotonic()
        def mapped():
            # While X sends a whole monitor in one reply it answers no one else.
            try:
                return ruler.find_windows("^Bildschirm eingefroren$")
            except subprocess.TimeoutExpired:
                return False
        try:
            wait_until(mapped, timeout=120, interval=0.01, what="the frozen picture")
        finally:
            taking["done"] = True
            sampler.join()
        shown = time.monotonic() - start
        # The window's buffer fills as the picture is painted: measured once that has settled.
        last = -1
        while memory(ruler.proc.pid, "VmRSS") != last:
            last = memory(ruler.proc.pid, "VmRSS")
            time.sleep(1.5)
        peak = memory(ruler.proc.pid, "VmHWM")
        now = {field: memory(ruler.proc.pid, field) for field in ("VmRSS", "RssAnon", "RssShmem")}
        print(f"{width} x {height}: picture shown {shown:.2f} s after Ctrl+B; resident memory "
              f"{before} MB before, at most {taking['peak']} MB while the picture was taken, "
              f"peak {peak} MB with it shown; resident then {now['VmRSS']} MB, of it "
              f"{now['RssShmem']} MB shared with the X server (Qt's buffer of the picture's "
              f"window)")
    finally:
        ruler.close()
finally:
    x.close()
PY
