#!/usr/bin/env bash
# scripts/run.sh refuses before it starts anything, with a line that says why: a window size that
# is not two numbers, and a second run of the checkout while one goes, whose log stays untouched.
set -euo pipefail
run="$(dirname "$0")/../../scripts/run.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts"
cp "$run" "$tree/scripts/run.sh"

while IFS='|' read -r screen; do
    rm -rf "$tree/build"
    status=0
    said=$(ORV_SCREEN="$screen" bash "$tree/scripts/run.sh" 2>&1 >/dev/null) || status=$?
    if [ "$status" -ne 1 ] || [[ $said != *"ORV_SCREEN=\"$screen\" is not a window size"*'ORV_SCREEN="1024 768"'* ]]; then
        echo "ORV_SCREEN=\"$screen\": ended with $status, said: $said" >&2
        exit 1
    fi
    [ ! -e "$tree/build" ] || { echo "ORV_SCREEN=\"$screen\": something started" >&2; exit 1; }
done <<'ROWS'
1024x768
1024
abc
0 768
1024 768 2
ROWS

# The first run holds the checkout's lock and writes its log.
mkdir -p "$tree/build"
echo "the first run's server" >"$tree/build/testserver.log"
exec 8>"$tree/build/run.lock"
flock 8
status=0
said=$(bash "$tree/scripts/run.sh" 2>&1 >/dev/null) || status=$?
if [ "$status" -ne 1 ] || [[ $said != *"another run of this checkout is going"* ]]; then
    echo "a second run: ended with $status, said: $said" >&2
    exit 1
fi
[ "$(cat "$tree/build/testserver.log")" = "the first run's server" ] || { echo "the first run's log was touched" >&2; exit 1; }
