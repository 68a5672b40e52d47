#!/bin/sh
# Builds the fuzzers of the game file readers and of the book's lines with
# clang (libFuzzer, address and undefined behaviour sanitizers) and runs each
# in turn for the given number of seconds (default 180). CI runs each briefly
# (./build.sh fuzz). New inputs collect in build-fuzz/corpus; crashes land in
# build-fuzz/artifacts, and a crash ends the script with an error.
#
#   fuzz/run.sh [seconds] [kvg|pdn|book ...]
set -eu

seconds=${1:-180}
[ $# -gt 0 ] && shift
targets=${*:-kvg pdn book}

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVEL_FUZZ_BUILD:-$root/build-fuzz}
cxx=${CXX:-clang++}
flags="-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all -mpopcnt -I$root/src"

mkdir -p "$build/obj" "$build/artifacts"

# The engine library, compiled for the fuzzers; only changed sources again,
# two at a time (the machine's cores are shared).
objects=""
stale=""
for source in "$root"/src/engine/*.cpp "$root"/src/tables/*.cpp "$root"/src/search/*.cpp "$root"/src/text/*.cpp; do
    object="$build/obj/$(basename "$(dirname "$source")")_$(basename "$source" .cpp).o"
    if [ ! -f "$object" ] || [ "$source" -nt "$object" ] || [ -n "$(find "$root/src" -name '*.h' -newer "$object")" ]; then
        stale="$stale $source $object"
    fi
    objects="$objects $object"
done
if [ -n "$stale" ]; then
    # shellcheck disable=SC2086
    printf '%s %s\n' $stale | xargs -n 2 -P "${KORVEL_FUZZ_JOBS:-2}" sh -c \
        'echo "compiling $1" && '"$cxx $flags"' -fsanitize=fuzzer-no-link -c "$1" -o "$2"' compile
fi

for target in $targets; do
    echo "linking fuzz_$target"
    # The search probes the endgame tables, whose blocks are zstd's.
    $cxx $flags -fsanitize=fuzzer "$root/fuzz/fuzz_$target.cpp" $objects -lzstd -o "$build/fuzz_$target"
done

# One after the other: the machine's cores are shared.
for target in $targets; do
    mkdir -p "$build/corpus/$target"
    echo "fuzzing $target for $seconds s"
    "$build/fuzz_$target" -max_total_time="$seconds" -max_len=16384 -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -dict="$root/fuzz/$target.dict" \
        -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "$root/fuzz/corpus/$target"
done
