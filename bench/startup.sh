#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the ruler beside a minimal Qt Widgets window, under a private Xvfb: the median over
# RUNS runs of the time from exec to the first window being mapped, and the resident memory two
# seconds later. Usage: bench/startup.sh [path/to/zvruler]  (default: a release build in build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${RUNS:-10}"
zvruler="${1:-$root/build/release/zvruler}"
if [ ! -x "$zvruler" ]; then
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_TESTS=OFF >/dev/null
    cmake --build "$root/build/release" --target zvruler >/dev/null
    zvruler="$root/build/release/zvruler"
fi

work="$(mktemp -d)"
bus=""
trap 'kill "$xvfb" $bus 2>/dev/null || true; rm -rf "$work"' EXIT
gcc -O2 -o "$work/mapwait" "$root/bench/mapwait.c" $(pkg-config --cflags --libs xcb)
g++ -O2 -std=c++20 -fPIC -o "$work/minimal" "$root/bench/minimal.cpp" \
    $(pkg-config --cflags --libs Qt6Widgets)
# The ruler runs from a directory of its own so its settings file stays there.
cp "$zvruler" "$work/zvruler"

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -u "$fd" display
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
# A desktop always has a session bus. Without one, Qt's accessibility set-up spends about 10 ms
# looking for dbus-launch: before the first map in a window with child widgets, after it in one
# without, so the figure would measure this machine rather than the programs.
read -r address bus < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd ' ')
export DBUS_SESSION_BUS_ADDRESS="$address"

measure() {
    local name="$1" program="$2" times=() mems=()
    "$work/mapwait" 0 "$program" >/dev/null # warm the caches once
    for _ in $(seq "$runs"); do
        read -r t m < <("$work/mapwait" 2 "$program")
        times+=("$t")
        mems+=("$m")
    done
    local tmed mmed
    tmed=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}')
    mmed=$(printf '%s\n' "${mems[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}')
    printf '%-10s start %7.1f ms   rss %7.0f KiB\n' "$name" "$tmed" "$mmed"
    echo "$tmed $mmed" >"$work/$name.result"
}

measure minimal "$work/minimal"
measure zvruler "$work/zvruler"
read -r mt mm <"$work/minimal.result"
read -r zt zm <"$work/zvruler.result"
awk -v zt="$zt" -v mt="$mt" -v zm="$zm" -v mm="$mm" \
    'BEGIN { printf "ratio      start %.2fx         rss %.2fx\n", zt / mt, zm / mm }'
