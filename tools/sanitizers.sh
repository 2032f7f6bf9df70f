#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (g++) and runs every
# test under them, the desktop tests included: any memory error, leak or undefined behaviour
# fails the run.
#
#     tools/sanitizers.sh [build folder]      (build-asan/ by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-asan}"
"$root/tools/dependencies.sh" test

start=$SECONDS
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DVIRDELON_SANITIZE=address,undefined
cmake --build "$build"

# abort_on_error makes a report fail the test even where a program catches the exit.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure --timeout 900 -j "$(nproc)" -LE e2e
# The desktop tests one at a time: they compare screenshots, and a sanitized program that shares
# the machine with the heavy widget tests may not have repainted yet when they look.
ctest --test-dir "$build" --output-on-failure --timeout 900 -L e2e
echo "sanitizers: every test passed, build included, in $((SECONDS - start)) s"
