#!/usr/bin/env bash
# Builds the web version into build-web/page/: the game as WebAssembly (bubbles.js, .wasm, .data)
# beside the page, its manifest, icons and service worker, each file also gzipped for the server.
# The libraries come from scripts/webLibs.sh (built once into the cache), the fonts are cut down to
# the characters the game's texts use. Prints the page's files and their gzipped sizes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${BUBBLES_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bubbles-web}
jobs=${BUBBLES_WEB_JOBS:-4}
build="$root/build-web"
page="$build/page"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export BUBBLES_WEB_CACHE=$cache BUBBLES_WEB_JOBS=$jobs

prefixes=$("$root/scripts/webLibs.sh")

# The fonts: every character that appears in the game's sources (its texts are there) plus
# printable ASCII for names and numbers. Both DejaVu faces shrink from 1.4 MB to some 40 KB.
chars="$build/fontChars.txt"
mkdir -p "$build"
{ printf '%s' ' !"#$%&'"'"'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~'
  find "$root/src" -name '*.cpp' -o -name '*.h' | sort | xargs cat | LC_ALL=C.UTF-8 grep -o '[^ -~]' | sort -u | tr -d '\n'
} > "$chars.new"
cmp -s "$chars.new" "$chars" && rm "$chars.new" || mv "$chars.new" "$chars"
fonts="$cache/fonts-$(sha1sum < "$chars" | cut -c1-10)"
if [ ! -f "$fonts/.done" ]; then
    mkdir -p "$fonts"
    for face in DejaVuSans DejaVuSans-Bold; do
        /usr/bin/python3 -m fontTools.subset "/usr/share/fonts/truetype/dejavu/$face.ttf" \
            --text-file="$chars" --layout-features='*' --no-hinting --desubroutinize \
            --output-file="$fonts/$face.ttf"
    done
    touch "$fonts/.done"
fi

emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DBUBBLES_WEB_PREFIXES="$prefixes" -DBUBBLES_WEB_FONTS="$fonts" >/dev/null
cmake --build "$build" -j "$jobs" --target bubbles

rm -rf "$page"
mkdir -p "$page"
cp "$root"/src/platform/web/page/* "$page/"
cp "$build"/src/bubbles.js "$build"/src/bubbles.wasm "$build"/src/bubbles.data "$page/"
/usr/bin/python3 "$root/scripts/webIcons.py" "$page"
# The service worker keeps this version's files; its hash changes with any of them.
files=(./ index.html manifest.webmanifest icon-192.png icon-512.png bubbles.js bubbles.wasm bubbles.data)
version=$(cd "$page" && cat "${files[@]:1}" | sha1sum | cut -c1-12)
list=$(printf "'%s', " "${files[@]}")
sed -i "s|@VERSION@|$version|; s|@FILES@|${list%, }|" "$page/sw.js"
total=0
for f in "$page"/*; do
    gzip -9 -k -n "$f"
    size=$(stat -c %s "$f.gz")
    total=$((total + size))
    printf '%-22s %9d bytes, %8d gzipped\n' "${f##*/}" "$(stat -c %s "$f")" "$size"
done
printf '%-22s %9s        %8d gzipped (every file once)\n' total "" "$total"
