#!/usr/bin/env bash
# Builds the game and starts it. Any arguments go to the game (see README).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh"
# Only the game: the tests and benchmarks build under ./test.sh. Make's own [NN%] lines show progress.
if [ ! -x "$root/build/src/bubbles" ]; then
    echo "Building the game (the first build takes a few minutes; later ones only rebuild what changed)..."
fi
"$root/scripts/build.sh" release bubbles
exec "$root/build/src/bubbles" "$@"
