#!/usr/bin/env bash
# Writes the screenshots of the map and of level 1 on screens of several shapes into docs/screens/,
# and those of the creatures and effects in play.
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
    # A player who has seen the daily bonus that the third level's star brings: the map, not that
    # window, is in front.
    sqlite3 "$tmp/$store.db" "INSERT OR REPLACE INTO kv VALUES ('FirstLoginApp', 1, 1)"
}
printf 'tap TopBar/Levels\nwait 1\n' >"$tmp/list.txt"
printf 'tap Map/Level/2\nwait 1\n' >"$tmp/start.txt"

shot map-fresh fresh
wins three 3 2 1
shot map-three-wins three
shot map-level-list three --script "$tmp/list.txt"
shot map-level-start three --script "$tmp/start.txt"
shot map-768x1024 three --window 768x1024
shot map-1280x720 three --window 1280x720
shot map-1920x1080 three --window 1920x1080
shot level1-540x960 fresh --level 1
shot level1-9x19.5-notch fresh --level 1 --window 540x1170 --safe-area 88,34,0,0
shot level1-3x4 fresh --level 1 --window 768x1024
shot level1-1280x720 fresh --level 1 --window 1280x720
shot level1-1920x1080 fresh --level 1 --window 1920x1080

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

# The board's creatures and effects, each on a small board of its own: the bugs a combo brings to
# their perches, a pot catching falling bubbles, a rescued panda walking, a thunder sweep and the
# rain of a long combo. The picture is taken where the script stops, in the middle of a move.
mkdir -p "$tmp/creatures"

# Stripes of one colour each, the lowest first to be shot at: every shot pops a stripe and the
# combo grows by one.
cat >"$tmp/creatures/1.txt" <<'LEVEL'
MODE 0
SIZE 11/9
LIMIT 0/40
COLOR LIMIT 5
STARS 100/200/300
TARGET 1
5 5 5 5 5 5 5 5 5 5 5
4 4 4 4 4 4 4 4 4 4 0
1 1 1 1 1 1 1 1 1 1 1
2 2 2 2 2 2 2 2 2 2 0
3 3 3 3 3 3 3 3 3 3 3
4 4 4 4 4 4 4 4 4 4 0
1 1 1 1 1 1 1 1 1 1 1
2 2 2 2 2 2 2 2 2 2 0
3 3 3 3 3 3 3 3 3 3 3
LEVEL
# A wide block hanging from the top row by a red neck on its left: popping the neck drops the
# block into the pots.
cat >"$tmp/creatures/2.txt" <<'LEVEL'
MODE 0
SIZE 11/6
LIMIT 0/40
COLOR LIMIT 5
STARS 100/200/300
TARGET 1
1 1 1 1 1 1 1 1 1 1 1
0 0 3 3 0 0 0 0 0 0 0
0 0 0 3 2 4 5 2 4 5 2
0 0 0 4 5 2 4 5 2 4 0
0 0 0 0 2 4 5 2 4 5 2
0 0 0 5 2 4 5 2 4 5 0
LEVEL
# Pandas in the bubbles under a red cluster: popping it frees them (one more to go, so the level
# goes on while they walk).
cat >"$tmp/creatures/3.txt" <<'LEVEL'
MODE 2
SIZE 11/5
LIMIT 0/40
COLOR LIMIT 5
STARS 100/200/300
TARGET 4
1 1 1 1 1 1 1 1 1 1 1
0 0 0 0 3 3 0 0 0 0 0
0 0 0 0 3 3 3 0 0 0 0
0 0 0 0 0 9 8 0 0 0 0
0 0 0 0 0 11 0 0 0 0 0
LEVEL

creature() {  # name level frames script
    printf '%b' "$4" >"$tmp/$1.txt"
    "$game" --levels "$tmp/creatures" --level "$2" --no-sound --script "$tmp/$1.txt" --no-settle \
        --screenshot "$out/$1.png" --frames "$3" 2>/dev/null
}
three="color 3\nshoot 0\ncolor 2\nshoot 0\ncolor 1\nshoot 0\n"
creature combo-bugs 1 120 "$three"
creature rain 1 20 "${three}color 4\nshoot 0\ncolor 3\nshoot 0\ncolor 2\nshoot 0\n"
creature pot-catch 2 1 "wait 3\ncolor 3\naim -12.1716\nwait 0.1\nrelease\nwait 2.2\n"
creature rescue-walking 3 1 "color 3\nshoot-at 1 3\nwait 1.2\n"
creature thunder-sweep 1 1 "wait 3\nboost ThunderHBallBoost\naim 0\nwait 0.1\nrelease\nwait 0.8\n"
echo "screenshots in $out"
