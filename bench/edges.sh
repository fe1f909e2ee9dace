#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What edge finding and the loupe cost the whole process, side by side with the read-out alone,
# in one run under a private Xvfb: the ruler's CPU time (all its threads) over 10 s with the
# pointer resting beside the ruler and moving beside it at 60 Hz over a scene of shapes, first
# with the read-out alone, then with edge finding, then with the loupe on as well. The X server's CPU
# time is shown too: it copies the pixels edge finding and the loupe ask for.
# Usage: bench/edges.sh [path/to/zvruler [path/to/zv_e2e_scene]]
#   (default: a release build in build/release; the scene from build/test, else a plain screen)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
zvruler="${1:-$root/build/release/zvruler}"
scene="${2:-$root/build/test/tests/zv_e2e_scene}"
if [ ! -x "$zvruler" ]; then
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_TESTS=OFF >/dev/null
    cmake --build "$root/build/release" --target zvruler >/dev/null
    zvruler="$root/build/release/zvruler"
fi
[ -x "$scene" ] || scene=""
ZVRULER="$(cd "$(dirname "$zvruler")" && pwd)/$(basename "$zvruler")" ZV_SCENE="$scene" \
PYTHONPATH="$root/tests/e2e:$root/bench" exec python3 - <<'PY'
import os
import subprocess
import time
from cputime import RATE, SECONDS, measure
from harness import Ruler, XServer, _run, wait_until

Y = 400  # the scene's shapes lie across this row


def moving(ruler):
    steps = []
    for i in range(SECONDS * RATE):
        # 400 to the right and back over rectangles, a card's shadow and a gradient.
        steps += ["mousemove_relative", "--", "2" if (i // 200) % 2 == 0 else "-2", "0",
                  "sleep", f"{1 / RATE:.4f}"]
    ruler.mouse("mousemove", "--sync", "150", str(Y))
    return lambda: ruler.mouse(*steps)


def resting(ruler):
    ruler.mouse("mousemove", "--sync", "300", str(Y))
    time.sleep(2)  # long enough for the read-out to back off fully
    return lambda: time.sleep(SECONDS)


x = XServer(ppi=96)
scene = None
try:
    _run(["xsetroot", "-solid", "#f0f0f0"], x.env)
    if os.environ.get("ZV_SCENE"):
        scene = subprocess.Popen(
            [os.environ["ZV_SCENE"], "0", "350", "1920", "300", "f0f0f0",
             "rect,200,0,137,100,3060c0", "rect,401,0,250,100,c03030",
             "shadow,800,0,200,100,ffffff,6,4,60", "gradient,1200,0,300,100,404040,c0c0c0"],
            env=x.env)
        time.sleep(1)
    ruler = Ruler(x, settings="[Lineal]\nNormalPos=100,323,1700,350\n")
    try:
        xvfb = x._procs[0].pid
        ruler.key("ctrl+m")
        base_rest = measure("read-out alone, pointer resting", ruler, xvfb, resting(ruler))
        base_move = measure("read-out alone, pointer moving 60 Hz", ruler, xvfb, moving(ruler))
        ruler.key("ctrl+e")
        measure("+ edges, pointer moving 60 Hz", ruler, xvfb, moving(ruler))
        ruler.key("ctrl+l")
        wait_until(lambda: ruler.find_windows("^Lupe$"), what="loupe")
        all_rest = measure("+ edges and loupe, pointer resting", ruler, xvfb, resting(ruler))
        all_move = measure("+ edges and loupe, pointer moving 60 Hz", ruler, xvfb, moving(ruler))
        extra = all_move[0] - base_move[0]
        extra_x = all_move[1] - base_move[1]
        print(f"moving: edges and loupe add {extra:.1f} ms to the ruler, "
              f"{extra / base_move[0]:.2f} x the read-out's own {base_move[0]:.1f} ms "
              f"({'within' if extra <= 2 * base_move[0] else 'OVER'} twice); with the X server "
              f"{(extra + extra_x) / (base_move[0] + base_move[1]):.2f} x")
        print(f"resting: {all_rest[0] - base_rest[0]:+.1f} ms to the ruler, "
              f"{all_rest[1] - base_rest[1]:+.1f} ms to the X server")
    finally:
        ruler.close()
finally:
    if scene:
        scene.terminate()
        scene.wait()
    x.close()
PY
