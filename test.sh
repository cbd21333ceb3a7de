#!/usr/bin/env bash
# Builds everything and runs every test. "./test.sh sanitize" does the same in the ASan+UBSan build.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
flavour=${1:-release}
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$flavour"
dir="$root/build"; [ "$flavour" = sanitize ] && dir="$root/build-sanitize"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$dir"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 600
