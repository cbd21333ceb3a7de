#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for a bounded time:
#   scripts/fuzz.sh [SECONDS_FOR_LEVELS [SECONDS_FOR_SCRIPTS [SECONDS_FOR_SAVES]]]   (default 60, 30, 30)
# The level corpus starts from the shipped levels; what the fuzzer adds stays in build-fuzz/corpus/.
# A crash leaves its input in build-fuzz/ (crash-*) and fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
levelSeconds=${1:-60}
scriptSeconds=${2:-30}
saveSeconds=${3:-30}
"$root/scripts/deps.sh" fuzz
dir="$root/build-fuzz"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUBBLES_FUZZ=ON \
      -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" --target levelFile_fuzz playScript_fuzz saveFile_fuzz
mkdir -p "$dir/corpus/levelFile" "$dir/corpus/playScript" "$dir/corpus/saveFile"
cp "$root"/assets/levels/*.txt "$dir/corpus/levelFile/"
cp "$root"/fuzz/corpus/script/* "$dir/corpus/playScript/"
cp "$root"/fuzz/corpus/save/* "$dir/corpus/saveFile/"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$dir"
run() {
    local target=$1 seconds=$2
    echo "fuzzing $target for ${seconds}s"
    "./fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -dict="$root/fuzz/$target.dict" -print_final_stats=1 "corpus/$target" 2>"$target.log" \
        || { tail -60 "$target.log" >&2; echo "$target: the fuzzer found a fault (input in $dir)" >&2; return 1; }
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|stat::number_of_executed_units|stat::peak_rss_mb' "$target.log" || true
}
run levelFile "$levelSeconds"
run playScript "$scriptSeconds"
run saveFile "$saveSeconds"
