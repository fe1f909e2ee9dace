#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a folder of src/ includes a header from a folder above it, and names the lines.
# The folders, lowest first; each may include from itself and those before it.
set -euo pipefail
layers=(platform ruler settings measure dialogs app)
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
[ "$status" -eq 0 ] && echo "no folder includes one above it: ${layers[*]}"
exit "$status"
