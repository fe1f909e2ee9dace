#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the pointer read-out costs the whole process: under a private Xvfb, the ruler's CPU time
# (all its threads) over 10 s with the read-out off, on with the pointer resting beside the
# ruler, and on with the pointer moving beside it at 60 Hz; then whether the hairline stands at
# the pointer's last place at once (no moves queued behind). The X server's CPU time is shown
# as well: asking for the pointer costs it a little too.
# Usage: bench/readout.sh [path/to/zvruler]  (default: a release build in build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
zvruler="${1:-$root/build/release/zvruler}"
if [ ! -x "$zvruler" ]; then
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_TESTS=OFF >/dev/null
    cmake --build "$root/build/release" --target zvruler >/dev/null
    zvruler="$root/build/release/zvruler"
fi
ZVRULER="$(cd "$(dirname "$zvruler")" && pwd)/$(basename "$zvruler")" \
PYTHONPATH="$root/tests/e2e:$root/bench" exec python3 - "$@" <<'PY'
import os
import time
from cputime import RATE, SECONDS, measure
from harness import Ruler, XServer, wait_until


def red_columns(ruler):
    gx, gy, w, h = ruler.geometry()
    shot = ruler.screenshot()
    return [x for x in range(gx, gx + w)
            if all(shot.pixel(x, y) == (255, 0, 0) for y in range(gy, gy + h))]


x = XServer(ppi=96)
try:
    ruler = Ruler(x)
    try:
        xvfb_pid = x._procs[0].pid
        gx, gy, w, h = ruler.geometry()
        ruler.mouse("mousemove", "--sync", str(gx + 100), str(gy + 300))
        time.sleep(2)
        measure("read-out off", ruler, xvfb_pid, lambda: time.sleep(SECONDS))

        ruler.key("ctrl+m")
        ruler.mouse("mousemove", "--sync", str(gx + 100), str(gy + 300))
        wait_until(lambda: red_columns(ruler) == [gx + 100], what="hairline")
        time.sleep(2)  # long enough to back off fully
        measure("read-out on, pointer resting", ruler, xvfb_pid, lambda: time.sleep(SECONDS))

        # One xdotool run: a pixel every 1/60 s, for about ten seconds.
        moves = SECONDS * RATE
        steps = []
        for i in range(moves):
            # 250 to the right, 250 back, 100 to the right again: it ends 100 right of the start.
            steps += ["mousemove_relative", "--", "1" if (i // 250) % 2 == 0 else "-1", "0",
                      "sleep", f"{1 / RATE:.4f}"]
        ruler.mouse("mousemove", "--sync", str(gx + 50), str(gy + 300))
        started = []
        measure("read-out on, pointer moving 60 Hz", ruler, xvfb_pid,
                lambda: (started.append(time.monotonic()), ruler.mouse(*steps)))
        sent = time.monotonic() - started[0]
        final = gx + 50 + 100
        seen = red_columns(ruler)
        print(f"{moves} moves sent in {sent:.1f} s ({moves / sent:.0f} per s); right after the "
              f"last one the hairline stands at {seen}, the pointer at {final}: "
              f"{'keeps up' if seen == [final] else 'BEHIND'}")
    finally:
        ruler.close()
finally:
    x.close()
PY
