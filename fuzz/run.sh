#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour
# sanitizers) in build-fuzz/ and runs each for a bounded time.
#   fuzz/run.sh [seconds] [target...]   default: 60 seconds, every target
# Each target starts from its seeds in fuzz/corpus/<target>/; what it finds on the way is
# kept in build-fuzz/corpus/<target>/, a crashing input in build-fuzz/artifacts/<target>/.
# The exit status is non-zero when a target found something.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/common.sh"

seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_recipeimport fuzz_consumptionimport fuzz_priceimport fuzz_settings fuzz_numbers fuzz_scalelines)
fi

# A developer tool, so it is installed here and not with the program's dependencies.
velmora_install_deps clang

build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    mkdir -p "$corpus" "$artifacts"
    echo "== $target: $seconds s"
    # -timeout: an input that takes longer than 10 s is a hang and reported as one.
    if ! "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" "$root/fuzz/corpus/$target"; then
        echo "== $target found something: see $artifacts/"
        status=1
    fi
done
exit $status
