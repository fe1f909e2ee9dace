#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the ruler in release mode and starts it. Only the program is
# built: tests and benchmarks are left out of the configuration and the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_TESTS=OFF \
    -DZV_BUILD_BENCH=OFF
cmake --build "$build" --target zvruler
exec "$build/zvruler"
