#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process drag: under a private Xvfb, press on the ruler, make 500 relative pointer moves of
# one pixel with xdotool, release; report how long until the window stands at its final place and
# whether that place is exact. Usage: bench/drag.sh [path/to/zvruler]  (default: build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
zvruler="${1:-$root/build/release/zvruler}"
if [ ! -x "$zvruler" ]; then
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_TESTS=OFF >/dev/null
    cmake --build "$root/build/release" --target zvruler >/dev/null
    zvruler="$root/build/release/zvruler"
fi
ZVRULER="$(cd "$(dirname "$zvruler")" && pwd)/$(basename "$zvruler")" \
PYTHONPATH="$root/tests/e2e" exec python3 - "$@" <<'PY'
import time
from harness import Ruler, XServer, wait_until

MOVES = 500
x = XServer(ppi=96)
try:
    ruler = Ruler(x)
    try:
        gx, gy, w, h = ruler.geometry()
        # Start well inside the screen so that 500 pixels to the right and down stay on it.
        ruler.mouse("mousemove", "--sync", str(gx + 50), str(gy + 10), "mousedown", "1")
        # Walk diagonally: one pixel right, then one down, alternately.
        steps = []
        for i in range(MOVES):
            steps += ["mousemove_relative", "--", "1", "0"] if i % 2 == 0 else \
                     ["mousemove_relative", "--", "0", "1"]
        start = time.monotonic()
        ruler.mouse(*steps)
        sent = time.monotonic()
        ruler.mouse("mouseup", "1")
        expected = (gx + MOVES // 2, gy + MOVES // 2, w, h)
        try:
            wait_until(lambda: ruler.geometry() == expected, timeout=10, interval=0.005)
            settled = time.monotonic()
            exact = True
        except AssertionError:
            settled = time.monotonic()
            exact = False
        print(f"{MOVES} moves sent in {1000 * (sent - start):.0f} ms; window at its final place "
              f"{1000 * (settled - start):.0f} ms after the first move "
              f"({1000 * (settled - sent):.0f} ms after the last); "
              f"place {'exact' if exact else 'WRONG: ' + str(ruler.geometry())} "
              f"(expected {expected})")
    finally:
        ruler.close()
finally:
    x.close()
PY
