#!/usr/bin/env bash
# Writes a screenshot of every window of the play scene into docs/screens/ (window-NAME.png), at
# 540 x 960, and a few of them at 1080 x 1920 (window-NAME-1080.png). Runs offscreen; needs a
# release build (./test.sh or scripts/build.sh release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/src/bubbles"
out="$root/docs/screens"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name: the script lines that open it (";" separates lines)
windows=(
    "PanelPauseMenu:open PanelPauseMenu"
    "PanelQuit:open PanelPauseMenu;open PanelQuit"
    "MenuPreGameOver:open MenuPreGameOver"
    "MenuGameOver:open MenuGameOver"
    "MenuComplete:open MenuComplete"
    "MenuFinished:open MenuFinished"
    "MenuBonus:open MenuBonus"
    "GemsShop:open GemsShop"
    "LiveShop:open LiveShop"
    "BoostShop:open BoostShop"
)
large=(PanelPauseMenu LiveShop BoostShop)

for entry in "${windows[@]}"; do
    name=${entry%%:*}
    lines=${entry#*:}
    script=$(echo "$lines" | tr ';' '\n')
    printf 'wait 0.5\n%s\n' "$script" > "$work/$name.txt"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --level 1 --no-sound --window 540x960 \
        --script "$work/$name.txt" --screenshot "$out/window-$name.png" --frames 30 >/dev/null
    echo "$out/window-$name.png"
    for big in "${large[@]}"; do
        [ "$big" = "$name" ] || continue
        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --level 1 --no-sound --window 1080x1920 \
            --script "$work/$name.txt" --screenshot "$out/window-$name-1080.png" --frames 30 >/dev/null
        echo "$out/window-$name-1080.png"
    done
done
