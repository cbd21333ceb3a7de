#!/usr/bin/env bash
# Builds the game and starts it. Any arguments go to the game (see README).
# "./play.sh --web [--port N]" builds the web version and serves it on http://127.0.0.1:8080/.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = --web ]; then
    shift
    "$root/scripts/webBuild.sh"
    exec python3 "$root/scripts/webServe.py" "$root/build-web/page" "$@"
fi
"$root/scripts/deps.sh"
# Only the game: the tests and benchmarks build under ./test.sh. Make's own [NN%] lines show progress.
if [ ! -x "$root/build/src/bubbles" ]; then
    echo "Building the game (the first build takes a few minutes; later ones only rebuild what changed)..."
fi
"$root/scripts/build.sh" release bubbles
exec "$root/build/src/bubbles" "$@"
