#!/usr/bin/env bash
# CI's test of the web version: builds it (scripts/webBuild.sh, libraries from the cache) and plays
# the page in headless chromium (scripts/webSmoke.py). Installs chromium when missing (as root, or
# says what to run). Extra arguments go to webSmoke.py (--screens DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v chromium >/dev/null; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "the web test needs chromium: sudo apt-get install -y chromium" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends chromium >/dev/null
fi
started=$SECONDS
"$root/scripts/webBuild.sh"
echo "web build: $((SECONDS - started)) s"
python3 "$root/scripts/webSmoke.py" "$root/build-web/page" "$@"
