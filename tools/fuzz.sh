#!/usr/bin/env bash
# Fuzzes the JPEG decoder and the picture loader for a bounded time with libFuzzer, in a clang
# build with AddressSanitizer and UndefinedBehaviorSanitizer. Fails on any crash, leak,
# sanitizer report, broken promise of the decoder or loader, input slower than 30 seconds or run
# over 2 GiB. (The costliest pictures the decoder takes, the most pixels with as many scans as the
# budget of their work allows, stay well inside both; src/pictures/jpegdecoder.h has the budget.)
#
#     tools/fuzz.sh [seconds] [build folder]      (90 s and build-fuzz/ by default)
#
# The seeds are made anew on every run and the inputs kept in fuzz/corpus are read too; what the
# fuzzer adds is kept in <build>/fuzz/corpus, and the inputs that failed go to
# <build>/fuzz/artifacts. To keep new finds, merge them into fuzz/corpus:
#
#     <build>/fuzz/picture_fuzzer -merge=1 fuzz/corpus <build>/fuzz/corpus
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-90}"
build="${2:-$root/build-fuzz}"
"$root/tools/dependencies.sh" fuzz

start=$SECONDS
(cd "$root" && cmake --preset fuzz -B "$build")
cmake --build "$build" --target picture_fuzzer picture_seeds
built=$SECONDS

work="$build/fuzz"
fuzzer="$work/picture_fuzzer"
rm -rf "$work/seeds" "$work/artifacts"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
"$work/picture_seeds" "$work/seeds"

# shellcheck source=SCRIPTDIR/sanitizer-environment.sh
source "$root/tools/sanitizer-environment.sh"
log="$work/fuzz.log"
fuzzed=0
"$fuzzer" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
    -detect_leaks=1 -print_final_stats=1 -dict="$root/fuzz/jpeg.dict" \
    -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds" "$root/fuzz/corpus" \
    >"$log" 2>&1 || fuzzed=$?

# Every input of the corpus once more, one by one, for the slowest of them.
replay="$work/replay.log"
replayed=0
find "$work/corpus" "$work/seeds" "$root/fuzz/corpus" -type f -print0 |
    xargs -0 -n 500 "$fuzzer" -timeout=30 -rss_limit_mb=2048 >"$replay" 2>&1 || replayed=$?

final_stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
slowest=$(sed -n 's/^Executed \(.*\) in \([0-9]*\) ms$/\2 ms (\1)/p' "$replay" | sort -n | tail -1)
echo "fuzzing: $(final_stat number_of_executed_units) executions in ${seconds} s," \
    "$(final_stat average_exec_per_sec) per second"
echo "corpus: $(find "$work/corpus" -type f | wc -l) inputs found," \
    "$(find "$work/seeds" -type f | wc -l) seeds; last state: $(grep -o 'corp: [^ ]*' "$log" | tail -1)"
echo "peak RSS: $(final_stat peak_rss_mb) MiB; slowest input on replay: ${slowest:-none}"
echo "build $((built - start)) s, whole run $((SECONDS - start)) s"

failed=0
[ "$fuzzed" -eq 0 ] && [ "$replayed" -eq 0 ] || failed=1
grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|PICTURE FAULT|ALARM:' \
    "$log" "$replay" && failed=1
[ -z "$(ls -A "$work/artifacts")" ] || failed=1
if [ "$failed" -ne 0 ]; then
    echo "fuzz: FAILED (fuzzer exit $fuzzed, replay exit $replayed); the logs are $log and" \
        "$replay, the failing inputs are in $work/artifacts" >&2
    grep -E -A30 'ERROR:|runtime error:|PICTURE FAULT|ALARM:' "$log" "$replay" | head -60 >&2 || true
    exit 1
fi
echo "fuzz: no crash, leak, sanitizer report or timeout"
