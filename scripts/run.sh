#!/usr/bin/env bash
# The run command: builds the client, writes a small sample content folder and starts the client
# with a launcher line for a local server. It runs until its window is closed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

content=build/sample-content
mkdir -p "$content/Res-Tex"
build/default/tools/omiwriter "$content"
export ORV_CONTENT_DIR="$PWD/$content"

# Field server address and port, IM server address and port, account, login string, full-screen
# mode (0 windowed), full-screen width and height, graphics class.
exec build/default/orvclient 127.0.0.1 15100 127.0.0.1 15101 player local-login 0 1024 768 2
