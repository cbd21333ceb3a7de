#!/usr/bin/env bash
# Configures and builds one flavour: "release" (build/) or "sanitize" (build-sanitize/, Debug with ASan+UBSan).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}
case "$flavour" in
    release)  dir="$root/build";          opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    sanitize) dir="$root/build-sanitize"; opts=(-DCMAKE_BUILD_TYPE=Debug -DBUBBLES_SANITIZE=ON) ;;
    *) echo "usage: build.sh [release|sanitize]" >&2; exit 2 ;;
esac
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$dir" "${opts[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
