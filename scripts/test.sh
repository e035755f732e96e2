#!/usr/bin/env bash
# The test command: installs what is missing, builds every preset and runs all their tests.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
# The closing line: wall time, and the CPU time of everything it ran (user + system), which tells
# what the run costs on a machine with fewer cores.
report() {
    local times_file cpu
    times_file=$(mktemp)
    times >"$times_file" # in this shell: a subshell would count none of the children
    cpu=$(tail -1 "$times_file" | awk '{ for (i = 1; i <= 2; ++i) { split($i, t, "m"); s += t[1] * 60 + t[2] } printf "%d", s }')
    rm -f "$times_file"
    echo "test.sh: $((SECONDS - started)) s wall time on $(nproc) cores, ${cpu} s CPU time (user + system)"
}
trap report EXIT

scripts/setup-deps.sh
scripts/check-layers.sh
scripts/check-file-lengths.sh
scripts/check-requests.sh

jobs=$(nproc)
for preset in default asan fuzz; do
    echo "== preset $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    # The fuzz build holds only fuzz targets, and may hold none yet.
    if [ "$preset" = fuzz ]; then no_tests=ignore; else no_tests=error; fi
    ctest --preset "$preset" -j "$jobs" --no-tests="$no_tests"
done
