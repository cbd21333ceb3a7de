#!/usr/bin/env bash
# Writes a screenshot of every window of the play scene and the map into docs/screens/
# (window-NAME.png), at 540 x 960, and a few of them at 1080 x 1920 (window-NAME-1080.png). Runs
# offscreen; needs a release build (./test.sh or scripts/build.sh release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/src/bubbles"
out="$root/docs/screens"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name: the script lines that open it (";" separates lines); over level 1 unless it is a map window
map_windows=(Info MenuSettings RatePanel MenuPlay LevelList)
windows=(
    "PanelPauseMenu:open PanelPauseMenu"
    "PanelQuit:open PanelPauseMenu;open PanelQuit"
    "PanelRestart:open PanelPauseMenu;open PanelRestart"
    "Tutorial:open Tutorial"
    "MenuPreGameOver:open MenuPreGameOver"
    "MenuGameOver:open MenuGameOver"
    "MenuComplete:won"
    "MenuFinished:open MenuFinished"
    "MenuBonus:open MenuBonus"
    "GemsShop:open GemsShop"
    "LiveShop:open LiveShop"
    "BoostShop:open BoostShop"
    "Advertisement:open GemsShop;tap GemsShop/Image/Video;wait 1"
    "Info:open Info"
    "MenuSettings:open MenuSettings"
    "RatePanel:open RateUs/RatePanel"
    "MenuPlay:tap Map/Level/1"
    "LevelList:open LevelList"
    "BoosterPanel:open BoosterPanel"
)
large=(PanelPauseMenu LiveShop BoostShop MenuSettings)

for entry in "${windows[@]}"; do
    name=${entry%%:*}
    lines=${entry#*:}
    script=$(echo "$lines" | tr ';' '\n')
    printf 'wait 0.5\n%s\n' "$script" > "$work/$name.txt"
    where=(--level 1)
    for m in "${map_windows[@]}"; do [ "$m" = "$name" ] && where=(); done
    # The rescue lesson's page, its picture drawn from that level's board.
    [ "$name" = Tutorial ] && where=(--level 5)
    # The win window after a real win, its stars shown: the continue play's one-row level.
    if [ "$lines" = won ]; then
        where=(--level 1 --levels "$root/scripts/plays/continue")
        { cat "$root/scripts/plays/continue-and-win.txt"; echo "wait 8"; } > "$work/$name.txt"
    fi
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" "${where[@]}" --no-sound --window 540x960 \
        --script "$work/$name.txt" --screenshot "$out/window-$name.png" --frames 30 >/dev/null
    echo "$out/window-$name.png"
    for big in "${large[@]}"; do
        [ "$big" = "$name" ] || continue
        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" "${where[@]}" --no-sound --window 1080x1920 \
            --script "$work/$name.txt" --screenshot "$out/window-$name-1080.png" --frames 30 >/dev/null
        echo "$out/window-$name-1080.png"
    done
done

# The map's daily reward, open by itself the first time the map is seen after the third level's
# star, its first day collected; and the life shop counting down on the map.
save="$work/save.txt"
printf '# bubbles save 1\nint "Lauched" 1\nint "Lifes" 2\nint "Gems" 50\nint "Level1Stars" 3\nint "Level2Stars" 2\nint "Level3Stars" 1\nint "OpenLevel" 3\n' > "$save"
for entry in "DailyReward:wait 3;tap DailyReward/Collect;wait 1" "LiveShop-map:tap DailyReward/Close;wait 1.5;tap MenuPlay/Close;wait 1;open LiveShop;wait 65"; do
    name=${entry%%:*}
    lines=${entry#*:}
    rm -f "$work/store.db"
    "$game" --import-save "$save" --store "$work/store.db" >/dev/null
    echo "$lines" | tr ';' '\n' > "$work/$name.txt"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --no-sound --window 540x960 --store "$work/store.db" \
        --clock "2026-12-24 20:15:30" --script "$work/$name.txt" --screenshot "$out/window-$name.png" --frames 10 >/dev/null
    echo "$out/window-$name.png"
done
