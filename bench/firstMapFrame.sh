#!/usr/bin/env bash
# Time from start to the first drawn frame of the level map, against an empty SDL window's first
# frame in the same run: the median of 5 starts each, in milliseconds, from just before the program
# is started to the moment its frame is presented. The map's starts are a returning player's: a
# first start (not timed) leaves its store and the pictures in the cache folder; the very first
# start, on a store not made yet, is timed too and shown beside them. Uses the window's display
# ($DISPLAY, e.g. under Xvfb) or, with none, the offscreen driver. Build first (./test.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program="$root/build/bench/bench_first_frame"
[ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
median() {  # mode [store]
    local times=()
    for _ in 1 2 3 4 5; do
        local ms
        ms=$("$program" "$1" "$(date +%s%N)" "${@:2}" 2>/dev/null) || { echo "$program $1 failed" >&2; exit 1; }
        times+=("$ms")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}
"$program" map 0 "$store/store.db" >/dev/null 2>&1 || { echo "$program map failed" >&2; exit 1; }
empty=$(median empty)
map=$(median map "$store/store.db")
first=$(median map)
echo "empty window first frame: ${empty} ms"
echo "map first frame:          ${map} ms"
echo "map over empty:           $((map - empty)) ms"
echo "map on a new store:       ${first} ms"
