#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a folder of src/ includes a header from a folder above it, or when the pure rules of
# measure/ include a widget header, and names the lines.
# The folders, lowest first; each may include from itself and those before it.
set -euo pipefail
layers=(platform capture ruler settings measure overlay dialogs features app)
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/src"
status=0
for folder in */; do
    folder="${folder%/}"
    if [[ " ${layers[*]} " != *" $folder "* ]]; then
        echo "src/$folder is in no layer: add it to scripts/check-layers.sh" >&2
        status=1
    fi
done
for i in "${!layers[@]}"; do
    above=("${layers[@]:i+1}")
    [ ${#above[@]} -gt 0 ] || continue
    alternatives="$(IFS='|'; echo "${above[*]}")"
    # Quoted or angled, with or without ../ before the folder.
    pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](\.\./)*($alternatives)/"
    if found="$(grep -rEn --include='*.h' --include='*.cpp' "$pattern" "${layers[i]}")"; then
        printf '%s\n' "$found" |
            sed -E "s#^([^:]*:[0-9]+:)(.*[\"<](\.\./)*([a-z]+)/.*)#src/\1 \2: \4 is above ${layers[i]}#" >&2
        status=1
    fi
done
# measure/ holds rules and layouts that tests check as data: no widget in them. The widget
# headers are the ones Qt's QtWidgets module installs.
widgets_dir="$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)/QtWidgets"
if [ -d "$widgets_dir" ]; then
    names="$(ls "$widgets_dir" | grep -E '^Q[A-Za-z]+$' | paste -sd '|')"
    pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*<((QtWidgets/)?($names)|QtWidgets(/.*)?)>"
    if found="$(grep -rEn --include='*.h' --include='*.cpp' "$pattern" measure)"; then
        printf '%s\n' "$found" | sed -E 's#^#src/#; s#$#: a widget in measure#' >&2
        status=1
    fi
else
    echo "no QtWidgets headers at $widgets_dir: the widget rule for measure/ is not checked" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "no folder includes one above it: ${layers[*]}; no widget in measure"
exit "$status"
