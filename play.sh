#!/usr/bin/env bash
# Builds the game and starts it. Any arguments go to the game (see README).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" release
exec "$root/build/src/bubbles" "$@"
