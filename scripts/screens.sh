#!/usr/bin/env bash
# Writes the screenshots of the map and of level 1 on screens of several shapes into docs/screens/.
# Needs a built game (./test.sh or ./play.sh) and sqlite3 for the stores with wins in them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/src/bubbles"
out="$root/docs/screens"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
shot() {  # name store [options...]
    local name=$1 store=$2
    shift 2
    "$game" --store "$tmp/$store.db" --no-sound --screenshot "$out/$name.png" --frames 40 "$@" 2>/dev/null
}
wins() {  # store stars...
    local store=$1 n=1
    shift
    "$game" --store "$tmp/$store.db" --screenshot "$tmp/warm.png" --frames 2 2>/dev/null
    for s in "$@"; do
        sqlite3 "$tmp/$store.db" "INSERT OR REPLACE INTO kv VALUES ('Level${n}Stars', 1, $s)"
        sqlite3 "$tmp/$store.db" "INSERT OR REPLACE INTO kv VALUES ('Score${n}', 1, $((s * 900 + 150)))"
        n=$((n + 1))
    done
}
printf 'tap TopBar/Levels\nwait 1\n' >"$tmp/list.txt"
printf 'tap Map/Level/2\nwait 1\n' >"$tmp/start.txt"

shot map-fresh fresh
wins three 3 2 1
shot map-three-wins three
shot map-level-list three --script "$tmp/list.txt"
shot map-level-start three --script "$tmp/start.txt"
shot map-1280x720 three --window 1280x720
shot level1-540x960 fresh --level 1
shot level1-9x19.5-notch fresh --level 1 --window 540x1170 --safe-area 88,34,0,0
shot level1-3x4 fresh --level 1 --window 768x1024
shot level1-1280x720 fresh --level 1 --window 1280x720

# The level editor, on a copy of the levels so that nothing shipped is touched.
mkdir -p "$tmp/levels"
cp "$root"/assets/levels/*.txt "$tmp/levels/"
edit() {  # name level [options...]
    local name=$1 level=$2
    shift 2
    "$game" --levels "$tmp/levels" --edit "$level" --no-sound --screenshot "$out/$name.png" --frames 10 "$@" 2>/dev/null
}
# A finger drawn along row 2 with the eraser: the rows below it hang from nothing.
printf 'tap ToolErase\npress Board/2/0\ndrag Board/2/10\nrelease\nwait 0.2\n' >"$tmp/warning.txt"
# The rating runs on the wall clock; the script's wait gives it the frames to be collected in.
printf 'tap Rate\nwait 60\n' >"$tmp/rate.txt"
edit editor-board 58
edit editor-warning 12 --script "$tmp/warning.txt"
edit editor-rate 3 --script "$tmp/rate.txt"
echo "screenshots in $out"
