#!/usr/bin/env bash
# A source or test file past 1,500 lines holds two things: split it along the seam instead.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=1500
status=0
while IFS= read -r -d '' file; do
    lines=$(wc -l <"$file")
    if [ "$lines" -gt "$limit" ]; then
        echo "check-file-lengths: $file has $lines lines, more than $limit" >&2
        status=1
    fi
done < <(find src tests tools -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -print0)
exit "$status"
