#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the measuring set on the frozen picture costs the whole process, side by side with the
# read-out alone, in one run under a private Xvfb: the ruler's CPU time (all its threads) over
# 10 s with the pointer moving at 60 Hz over a scene of shapes, first on the live screen with the
# read-out alone, then on the frozen picture (the read-out and the measuring set: beams, label
# and the line of keys drawn at every move) with three pins kept, then drawing a box. The X
# server's CPU time is shown too: it puts the picture's repainted strips on the screen.
# Usage: bench/measureset.sh [path/to/zvruler [path/to/zv_e2e_scene]]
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

Y = 500  # the scene's shapes lie across this row, below the ruler


def moving(ruler, drag=False):
    steps = []
    for i in range(SECONDS * RATE):
        # 400 to the right and back over rectangles, a card's shadow and a gradient.
        steps += ["mousemove_relative", "--", "2" if (i // 200) % 2 == 0 else "-2", "0",
                  "sleep", f"{1 / RATE:.4f}"]
    ruler.mouse("mousemove", "--sync", "150", str(Y))
    if drag:
        return lambda: ruler.mouse("mousedown", "1", *steps, "mouseup", "1")
    return lambda: ruler.mouse(*steps)


x = XServer(ppi=96)
scene = None
try:
    _run(["xsetroot", "-solid", "#f0f0f0"], x.env)
    if os.environ.get("ZV_SCENE"):
        scene = subprocess.Popen(
            [os.environ["ZV_SCENE"], "0", "450", "1920", "300", "f0f0f0",
             "rect,200,0,137,100,3060c0", "rect,401,0,250,100,c03030",
             "shadow,800,0,200,100,ffffff,6,4,60", "gradient,1200,0,300,100,404040,c0c0c0"],
            env=x.env)
        time.sleep(1)
    ruler = Ruler(x, settings="[Lineal]\nNormalPos=100,323,1700,350\n[Messlinie]\nAktiv=True\n")
    try:
        xvfb = x._procs[0].pid
        base = measure("read-out alone, live screen, moving 60 Hz", ruler, xvfb, moving(ruler))
        ruler.key("ctrl+b")
        picture = wait_until(lambda: ruler.find_windows("^Bildschirm eingefroren$"),
                             what="frozen picture")[0]
        ruler.wait_geometry((0, 0, 1920, 1080), wid=picture)
        for at in ("250", "500", "900"):
            ruler.click(int(at), Y)
        frozen = measure("frozen, Abstände and 3 pins, moving 60 Hz", ruler, xvfb, moving(ruler))
        ruler.key("2", wid=picture)
        box = measure("frozen, drawing a box, moving 60 Hz", ruler, xvfb,
                      moving(ruler, drag=True))
        for name, run in (("Abstände", frozen), ("a box", box)):
            print(f"{name}: {run[0] / base[0]:.2f} x the read-out's {base[0]:.1f} ms "
                  f"({'within' if run[0] <= 2 * base[0] else 'OVER'} twice); with the X server "
                  f"{(run[0] + run[1]) / (base[0] + base[1]):.2f} x")
    finally:
        ruler.close()
finally:
    if scene:
        scene.terminate()
        scene.wait()
    x.close()
PY
