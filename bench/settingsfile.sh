#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start and close of the ruler with settings files of different sizes, under a private Xvfb:
# the median over RUNS runs of the time from exec to the window being mapped (the file is read
# before), and of the time from the close command to the end of the process (the file is written
# in it). The files hold the ruler's section after many foreign ones, so every lookup passes them.
# Usage: bench/settingsfile.sh [path/to/zvruler]  (default: a release build in build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${RUNS:-7}"
zvruler="${1:-$root/build/release/zvruler}"
if [ ! -x "$zvruler" ]; then
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_TESTS=OFF >/dev/null
    cmake --build "$root/build/release" --target zvruler >/dev/null
    zvruler="$root/build/release/zvruler"
fi

work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
gcc -O2 -o "$work/mapwait" "$root/bench/mapwait.c" $(pkg-config --cflags --libs xcb)

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -u "$fd" display
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config"

# A file of about $1 bytes: foreign sections first, the ruler's own last.
make_ini() {
    python3 - "$1" <<'PY'
import sys
size = int(sys.argv[1])
tail = ("[Lineal]\nVertikal.Checked=False\nzvXYRul1.Color=8454143\nzvXYRul1.Units=unCM\n"
        "Flags=0\nShowCmd=1\nNormalPos=283,132,705,159\nPixelsPerInch=96\n")
out, used, n = [], len(tail), 0
while True:
    line = f"[Fremd{n}]\nSchluessel{n}=Wert mit etwas Text {n}\n"
    if used + len(line) + 3 > size:
        break
    out.append(line)
    used += len(line)
    n += 1
# A comment fills the file to the byte.
data = ";" + "x" * (size - used - 2) + "\n" + "".join(out) + tail
sys.stdout.write(data)
PY
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

measure() {
    local name="$1" bytes="$2" dir="$work/$1" starts=() closes=()
    mkdir -p "$dir"
    cp "$zvruler" "$dir/zvruler"
    for _ in $(seq "$runs"); do
        if [ "$bytes" = none ]; then rm -f "$dir/zvruler.ini"; else make_ini "$bytes" >"$dir/zvruler.ini"; fi
        read -r t _ < <("$work/mapwait" 0 "$dir/zvruler")
        starts+=("$t")
        "$dir/zvruler" 2>/dev/null &
        local pid=$!
        local wid
        wid=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Zelv-Lineal$' | head -n1)
        xdotool windowfocus --sync "$wid"
        local t0 t1
        t0=$(date +%s%N)
        xdotool key alt+F4
        wait "$pid"
        t1=$(date +%s%N)
        closes+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')")
    done
    local size=0
    [ -f "$dir/zvruler.ini" ] && size=$(stat -c %s "$dir/zvruler.ini")
    printf '%-8s %8s bytes   start %7.1f ms   close %7.1f ms\n' "$name" "$size" \
        "$(printf '%s\n' "${starts[@]}" | median)" "$(printf '%s\n' "${closes[@]}" | median)"
}

measure none none
measure 1KB 1000
measure 1MB 1000000
measure limit 1048576
measure over 1048577
