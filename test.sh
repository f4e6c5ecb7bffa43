#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; then once more under the
# address and undefined-behaviour sanitizers. Both passes share one PostgreSQL test server of
# their own (tests/pg/test-server), named to the tests in POSTDESK_TEST_SERVER.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs"

# One throwaway PostgreSQL cluster serves both passes; it goes whatever happens.
server=$(mktemp -d -t postdesk-pg.XXXXXX)
trap '"$root/tests/pg/test-server" stop "$server"' EXIT
"$root/tests/pg/test-server" start "$server"
export POSTDESK_TEST_SERVER="host=$server port=5432 user=postdesk dbname=postgres"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPOSTDESK_SANITIZE=ON >/dev/null
cmake --build "$root/build-sanitize" -j "$jobs"
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"
