#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; then once more under the
# address and undefined-behaviour sanitizers. The tests on a server store run against a
# PostgreSQL cluster of their own that ctest starts and stops (tests/pg/test-server).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs"

# A run that is interrupted still stops the test servers.
trap 'for build in build build-sanitize; do "$root/tests/pg/test-server" stop "$root/$build/test-server"; done' EXIT
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPOSTDESK_SANITIZE=ON >/dev/null
cmake --build "$root/build-sanitize" -j "$jobs"
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"
