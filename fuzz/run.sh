#!/bin/sh
# Builds the fuzzers of the game file readers and of the book's lines with
# clang (libFuzzer, address and undefined behaviour sanitizers) through CMake
# (-DKORVEL_FUZZ=ON, in build-fuzz) and runs each in turn for the given
# number of seconds (default 180). CI runs each briefly (./build.sh fuzz).
# New inputs collect in build-fuzz/corpus; crashes land in
# build-fuzz/artifacts, and a crash ends the script with an error.
#
#   fuzz/run.sh [seconds] [kvg|pdn|book ...]     (default: every fuzz/fuzz_*.cpp)
set -eu

seconds=${1:-180}
[ $# -gt 0 ] && shift

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVEL_FUZZ_BUILD:-$root/build-fuzz}
if [ $# -gt 0 ]; then
    targets=$*
else
    targets=$(for source in "$root"/fuzz/fuzz_*.cpp; do basename "$source" .cpp | sed 's/^fuzz_//'; done)
fi

# The libraries without their optimizer's full effort (-O1), assertions
# kept: the sanitizers' reports stay readable and the build short.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="${CXX:-clang++}" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DKORVEL_FUZZ=ON -DKORVEL_GUI=OFF -DKORVEL_BENCH=OFF >/dev/null
# Two compilers at a time: the machine's cores are shared.
# shellcheck disable=SC2046 # one target a word
cmake --build "$build" -j "${KORVEL_FUZZ_JOBS:-2}" --target $(for target in $targets; do echo "fuzz_$target"; done)

mkdir -p "$build/artifacts"
# One after the other: the machine's cores are shared.
for target in $targets; do
    mkdir -p "$build/corpus/$target"
    # A harness's dictionary, where it has one, names its format's words.
    dict=""
    [ -f "$root/fuzz/$target.dict" ] && dict="-dict=$root/fuzz/$target.dict"
    # The seeds kept in the repository, where the harness has any.
    seeds=""
    [ -d "$root/fuzz/corpus/$target" ] && seeds="$root/fuzz/corpus/$target"
    echo "fuzzing $target for $seconds s"
    # shellcheck disable=SC2086 # no dictionary or seeds, no word
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=16384 -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 $dict \
        -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" $seeds
done
