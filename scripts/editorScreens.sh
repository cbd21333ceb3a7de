#!/usr/bin/env bash
# Writes the level editor's screenshots into docs/screens/: a board, a board the level check warns
# about, and the bot's rating. Works on a copy of the levels, so nothing shipped is touched.
# Needs a built game (./test.sh or ./play.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/src/bubbles"
out="$root/docs/screens"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out" "$tmp/levels"
cp "$root"/assets/levels/*.txt "$tmp/levels/"
shot() {  # name level [options...]
    local name=$1 level=$2
    shift 2
    "$game" --levels "$tmp/levels" --edit "$level" --no-sound --screenshot "$out/$name.png" --frames 10 "$@" 2>/dev/null
}
# A finger drawn along row 2 with the eraser: the rows below it hang from nothing.
printf 'tap ToolErase\npress Board/2/0\ndrag Board/2/10\nrelease\nwait 0.2\n' >"$tmp/warning.txt"
# The rating runs on the wall clock; the script's wait gives it the frames to be collected in.
printf 'tap Rate\nwait 60\n' >"$tmp/rate.txt"

shot editor-board 58
shot editor-warning 12 --script "$tmp/warning.txt"
shot editor-rate 3 --script "$tmp/rate.txt"
echo "editor screenshots in $out"
