#!/usr/bin/env bash
# The run command: builds the client, writes the sample content folder, starts the scripted test
# server on free ports and the client against it. The server stops when the client exits; its log
# (every connection and message it saw) stays in build/testserver.log. The script ends with the
# client's exit code (README.md lists them), or with 1 and a line saying why when it starts
# nothing: an ORV_SCREEN that is not two numbers, or a run of this checkout already going.
# On a built tree it does only what changed: the package check runs again when its list changed,
# the build tree is configured once (the build reconfigures itself when a CMakeLists.txt changes),
# only the programs of the run are built, and the sample content is written again only when
# its writer was rebuilt.
set -euo pipefail
cd "$(dirname "$0")/.."

# The window size asked for is checked before anything starts: two numbers, width then height.
if [ -n "${ORV_SCREEN:-}" ] && ! [[ $ORV_SCREEN =~ ^[[:space:]]*[1-9][0-9]*[[:space:]]+[1-9][0-9]*[[:space:]]*$ ]]; then
    echo "run.sh: ORV_SCREEN=\"$ORV_SCREEN\" is not a window size: give its width and height as two numbers," \
        "as ORV_SCREEN=\"1024 768\"" >&2
    exit 1
fi

# Seconds from one $EPOCHREALTIME to another, rounded to two places as the client rounds its own.
began=$EPOCHREALTIME
span() {
    local us=$((${2/[.,]/} - ${1/[.,]/} + 5000))
    printf '%d.%02d' $((us / 1000000)) $((us % 1000000 / 10000))
}

mkdir -p build
# One run at a time: a second would build into the same tree and start a server of its own on the
# log the first server still writes, and its client would end at once, as the client runs only
# once on a desktop. The lock goes with this script; the server and the client do not hold it.
exec 9>build/run.lock
if ! flock -n 9; then
    echo "run.sh: another run of this checkout is going (its server log is build/testserver.log): end" \
        "its client first" >&2
    exit 1
fi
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
build/default/tools/testserver --login-flow "${landing[@]}" </dev/null >"$log" 2>&1 9>&- &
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
# A size no display offers the client: it says so itself ("不能支持游戏需要的分辨率") and ends
# with 0, as it does for a launcher of that size; this line names the two sizes.
if [ -n "${ORV_SCREEN:-}" ] && ! display=$(build/default/tools/screensize "$width" "$height"); then
    echo "run.sh: the display ($display) offers the client no $width x $height window, the size" \
        "ORV_SCREEN asks for: it will show 不能支持游戏需要的分辨率 and end with 0" >&2
fi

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
build/default/orvclient 127.0.0.1 "$field_port" 127.0.0.1 "$im_port" player local-login 0 "$width" "$height" 2 9>&- || status=$?
echo "run.sh: client ended with $status; test server log in $log"
exit "$status"
