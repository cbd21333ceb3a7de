#!/usr/bin/env bash
# Builds the libraries of the web version with Debian's emscripten from Debian's source packages,
# each once into a cache folder that later builds (and CI) reuse. A library's folder is named by its
# package version and a hash of its recipe below, so changing a flag builds that library again and
# leaves the others. Installs emscripten and the source line for apt when missing (as root, or says
# what to run). Prints one line: the install folders, separated by ";", for CMAKE_PREFIX_PATH.
#
# SDL2's configure is the slow step (some 15-25 minutes of link checks with emcc); the rest take
# a minute together.
set -euo pipefail
cache=${BUBBLES_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bubbles-web}
jobs=${BUBBLES_WEB_JOBS:-4}
# Debian's emcc runs its optimiser on node and finds node's modules only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
log() { echo "web libs: $*" >&2; }

install_tools() {
    local missing=()
    for p in emscripten dpkg-dev tcl python3-fonttools; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    local sources=/etc/apt/sources.list.d/bubbles-web-src.sources
    local have_src=0
    grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && have_src=1
    grep -qs '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null && have_src=1
    [ ${#missing[@]} -eq 0 ] && [ $have_src = 1 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        log "needs Debian's emscripten and the bookworm source packages. As root, run:"
        [ $have_src = 1 ] || echo "    printf 'Types: deb-src\\nURIs: http://deb.debian.org/debian\\nSuites: bookworm\\nComponents: main\\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\\n' > $sources" >&2
        echo "    apt-get update && apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    if [ $have_src = 0 ]; then
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' > "$sources"
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    [ ${#missing[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The unpacked source of a Debian source package (with Debian's patches), fetched once.
source_of() {
    local package=$1 dir
    mkdir -p "$cache/src"
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "${package}-[0-9]*" | sort | tail -1)
    if [ -z "$dir" ]; then
        (cd "$cache/src" && apt-get source -qq "$package" >/dev/null 2>&1) || (cd "$cache/src" && apt-get source "$package" >&2)
        dir=$(find "$cache/src" -maxdepth 1 -type d -name "${package}-[0-9]*" | sort | tail -1)
    fi
    [ -n "$dir" ] || { log "no source for $package"; exit 1; }
    echo "$dir"
}

emcc_version=""
prefixes=()
# build NAME PACKAGE RECIPE [DEPENDENCY...]: runs RECIPE SOURCE BUILD PREFIX unless its folder is done.
build() {
    local name=$1 package=$2 recipe=$3
    shift 3
    local src version key prefix work
    src=$(source_of "$package")
    version=${src##*/}
    version=${version#"$package"-}
    key=$( { declare -f "$recipe"; echo "$emcc_version"; for d in "$@"; do echo "$d"; done; } | sha1sum | cut -c1-10)
    prefix="$cache/$name-$version-$key"
    if [ ! -f "$prefix/.done" ]; then
        log "building $name $version (once; into $prefix)"
        work="$cache/build/$name-$version-$key"
        rm -rf "$prefix" "$work"
        mkdir -p "$prefix/lib" "$prefix/include" "$work"
        local started=$SECONDS
        (cd "$work" && "$recipe" "$src" "$work" "$prefix") > "$work.log" 2>&1 ||
            { tail -30 "$work.log" >&2; log "$name failed; the whole log: $work.log"; exit 1; }
        touch "$prefix/.done"
        log "$name built in $((SECONDS - started)) s"
    fi
    prefixes+=("$prefix")
    eval "prefix_$name=\$prefix"
}

cflags=(-O3)
box2d_settings=$(cd "$(dirname "$0")/.." && pwd)/src/platform/web/b2_user_settings.h

sdl2_recipe() {
    emcmake cmake "$1" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$3" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON
    emmake make -j"$jobs"
    make install
}

freetype_recipe() {
    emcmake cmake "$1" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$3" -DBUILD_SHARED_LIBS=OFF \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    emmake make -j"$jobs"
    make install
}

# The small add-ons are a few C files each: compiled straight, without their configure checks.
compile_lib() {  # OUT.a FLAGS... -- FILES...
    local out=$1 flags=() files=() objects=()
    shift
    while [ "$1" != -- ]; do flags+=("$1"); shift; done
    shift
    files=("$@")
    for f in "${files[@]}"; do
        local o="obj/$(basename "${f%.*}").o"
        mkdir -p obj
        emcc "${cflags[@]}" "${flags[@]}" -c "$f" -o "$o" &
        objects+=("$o")
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    done
    wait
    emar rcs "$out" "${objects[@]}"
}

sdl2_ttf_recipe() {
    compile_lib "$3/lib/libSDL2_ttf.a" -I"$prefix_sdl2/include/SDL2" -I"$prefix_freetype/include/freetype2" -- "$1/SDL_ttf.c"
    cp "$1/SDL_ttf.h" "$3/include/"
}

sdl2_image_recipe() {
    # PNG through stb_image, saved through miniz: no libpng or zlib to build.
    compile_lib "$3/lib/libSDL2_image.a" -I"$prefix_sdl2/include/SDL2" -DLOAD_PNG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1 -- \
        "$1"/IMG*.c
    cp "$1/SDL_image.h" "$3/include/"
}

box2d_recipe() {
    # User data 64 bits wide, as on the desktop: the physics layer packs an object handle into it.
    # The game compiles with B2_USER_SETTINGS too (the CMake target carries it).
    cp -r "$1/include/box2d" "$3/include/"
    cp "$box2d_settings" "$3/include/box2d/"
    compile_lib "$3/lib/libbox2d.a" -DB2_USER_SETTINGS -I"$3/include" -I"$1/src" -- $(find "$1/src" -name '*.cpp')
}

sqlite_recipe() {
    # The amalgamation is made from the source tree by its own configure (needs tclsh and a host cc).
    "$1/configure" --disable-tcl >/dev/null
    make sqlite3.c >/dev/null
    compile_lib "$3/lib/libsqlite3.a" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -- sqlite3.c
    cp sqlite3.h "$3/include/"
}

install_tools
emcc_version=$(emcc --version | sed -n 1p)  # (head would break the pipe)
mkdir -p "$cache"
# One builder at a time (CI and a player's ./play.sh --web may share the cache).
exec 9>"$cache/.lock"
flock 9
build sdl2 libsdl2 sdl2_recipe
build freetype freetype freetype_recipe
build sdl2_ttf libsdl2-ttf sdl2_ttf_recipe "$prefix_sdl2" "$prefix_freetype"
build sdl2_image libsdl2-image sdl2_image_recipe "$prefix_sdl2"
build box2d box2d box2d_recipe "$(sha1sum < "$box2d_settings")"
build sqlite sqlite3 sqlite_recipe
(IFS=';'; echo "${prefixes[*]}")
