#!/usr/bin/env bash
# The run command: builds the client and starts it with a launcher line for a local server.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

exec build/default/orvclient 127.0.0.1 15100 127.0.0.1 15101 player - 0 1024 768 32
