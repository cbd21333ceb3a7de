#!/usr/bin/env bash
# Configures and builds one flavour: "release" (build/) or "sanitize" (build-sanitize/, Debug with ASan+UBSan).
# A second argument builds only that target ("bubbles": the game without its tests and benchmarks).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}
target=${2:-}
case "$flavour" in
    release)  dir="$root/build";          opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    sanitize) dir="$root/build-sanitize"; opts=(-DCMAKE_BUILD_TYPE=Debug -DBUBBLES_SANITIZE=ON) ;;
    *) echo "usage: build.sh [release|sanitize] [TARGET]" >&2; exit 2 ;;
esac
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$dir" "${opts[@]}" >/dev/null
if [ -n "$target" ]; then
    cmake --build "$dir" -j "$jobs" --target "$target"
else
    cmake --build "$dir" -j "$jobs"
fi
