#!/usr/bin/env bash
# Installs what is missing, builds, and opens the desk on the tables in ./desk
# (or in the folder given as POSTDESK_DIR), creating empty tables on the first run.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target postdesk postdesk-init
desk=${POSTDESK_DIR:-$root/desk}
mkdir -p "$desk"
# The desk itself enters POSTDESK_DIR too, so it is handed on as a full path.
desk=$(cd "$desk" && pwd)
export POSTDESK_DIR=$desk
# The init tool also finishes a folder an interrupted first run left, or says what to delete.
[ -e "$desk/PISMA.DB" ] && [ -e "$desk/VRECE.DB" ] || "$root/build/src/tools/postdesk-init" "$desk"
cd "$desk"
exec "$root/build/src/postdesk"
