#!/usr/bin/env bash
# The run command: builds the client, writes the sample content folder, starts the scripted test
# server on free ports and the client against it. The server stops when the client exits; its log
# (every connection and message it saw) stays in build/testserver.log. The script ends with the
# client's exit code (README.md lists them).
# On a built tree it does only what changed: the package check runs again when its list changed,
# the build tree is configured once (the build reconfigures itself when a CMakeLists.txt changes),
# only the programs of the run are built, and the sample content is written again only when
# its writer was rebuilt.
set -euo pipefail
cd "$(dirname "$0")/.."

# Seconds from one $EPOCHREALTIME to another, rounded to two places as the client rounds its own.
began=$EPOCHREALTIME
span() {
    local us=$((${2/[.,]/} - ${1/[.,]/} + 5000))
    printf '%d.%02d' $((us / 1000000)) $((us % 1000000 / 10000))
}

mkdir -p build
deps_stamp=build/setup-deps.stamp
deps_id=$(cksum scripts/setup-deps.sh)
if [ "$(cat "$deps_stamp" 2>/dev/null)" != "$deps_id" ]; then
    scripts/setup-deps.sh
    echo "$deps_id" >"$deps_stamp"
fi
[ -f build/default/build.ninja ] || cmake --preset default >/dev/null
# Ninja itself, without CMake's wrapper around it: a tenth of a second less on a built tree.
ninja -C build/default orvclient testserver samplecontent screensize

checked=$EPOCHREALTIME

content=build/sample-content
writer=build/default/tools/samplecontent
content_stamp=$content/.written-by
writer_id=$(stat -c '%s %Y' "$writer")
if [ "$(cat "$content_stamp" 2>/dev/null)" != "$writer_id" ]; then
    rm -f "$content_stamp"
    "$writer" "$content"
    echo "$writer_id" >"$content_stamp"
fi
export ORV_CONTENT_DIR="$PWD/$content"
written=$EPOCHREALTIME

log=build/testserver.log
# A landing pilot steps out into the sample city and walks there; ORV_CITY_BAR=1 keeps it on its
# landing spot with the city's bar, and ORV_LANDING_BUILDING names a sample building every landing
# pilot enters instead; ORV_START_IN_CITY=1 starts the pilots on foot in the city, as a server
# starts a pilot who logged out there (see the test server).
landing=(--land-in-city --walk-in-city)
[ -n "${ORV_CITY_BAR:-}" ] && landing=(--land-in-city)
[ -n "${ORV_LANDING_BUILDING:-}" ] && landing=(--landing-building "$ORV_LANDING_BUILDING")
[ -n "${ORV_START_IN_CITY:-}" ] && landing+=(--start-in-city)
build/default/tools/testserver --login-flow "${landing[@]}" </dev/null >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT

# The window: ORV_SCREEN="1024 768" picks its size; without it, the largest of the client's sizes
# that the display shows whole (asked while the server starts).
screen=${ORV_SCREEN:-}
if [ -z "$screen" ]; then
    screen=$(build/default/tools/screensize) || { echo "run.sh: no window size of the client fits the display" >&2; exit 1; }
fi

# The server prints the free ports it took before anything else.
for _ in $(seq 200); do
    grep -q '^im port ' "$log" && break
    kill -0 "$server" 2>/dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.02
done
field_port=$(sed -n 's/^field port //p' "$log")
im_port=$(sed -n 's/^im port //p' "$log")
[ -n "$field_port" ] && [ -n "$im_port" ] || { echo "run.sh: the test server reported no ports" >&2; exit 1; }
read -r width height <<<"$screen"

# Where the start-up goes: run.sh's share here, up to the moment it starts the client, and the
# client's from that same moment once it draws the select screen (both told in the variables).
launched=$EPOCHREALTIME
echo "run.sh: the client starts $(span "$began" "$launched") s after run.sh began: checks and build" \
    "$(span "$began" "$checked") s, sample content $(span "$checked" "$written") s, test server and" \
    "window size $(span "$written" "$launched") s"
export ORV_RUN_STARTED=${began/,/.} ORV_RUN_LAUNCHED=${launched/,/.}

# Field server address and port, IM server address and port, account, login string, full-screen
# mode (0 windowed), full-screen width and height, graphics class.
status=0
build/default/orvclient 127.0.0.1 "$field_port" 127.0.0.1 "$im_port" player local-login 0 "$width" "$height" 2 || status=$?
echo "run.sh: client ended with $status; test server log in $log"
exit "$status"
