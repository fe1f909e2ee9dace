#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source file differs from what clang-format makes of it (.clang-format at the
# root) and names the files; `clang-format -i FILE` mends one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | sort)
if ! report="$(clang-format --dry-run --Werror "${files[@]}" 2>&1)"; then
    printf '%s\n' "$report" | grep -o '^[^: ]*\.\(cpp\|h\|c\):' | sort -u | sed 's/:$//; s/^/not formatted: /' >&2
    exit 1
fi
echo "${#files[@]} files formatted"
