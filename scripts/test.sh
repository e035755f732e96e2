#!/usr/bin/env bash
# The test command: installs what is missing, builds every preset and runs all their tests.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
trap 'echo "test.sh: $((SECONDS - started)) s wall time on $(nproc) cores"' EXIT

scripts/setup-deps.sh
scripts/check-layers.sh

jobs=$(nproc)
for preset in default asan fuzz; do
    echo "== preset $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    # The fuzz build holds only fuzz targets, and may hold none yet.
    if [ "$preset" = fuzz ]; then no_tests=ignore; else no_tests=error; fi
    ctest --preset "$preset" -j "$jobs" --no-tests="$no_tests"
done
