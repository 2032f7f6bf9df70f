#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (g++) in build-asan/ and
# runs every test under them, the desktop tests included: any memory error, leak or undefined
# behaviour fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/dependencies.sh test

start=$SECONDS
cmake --preset sanitizers
cmake --build --preset sanitizers
# shellcheck source=SCRIPTDIR/sanitizer-environment.sh
source tools/sanitizer-environment.sh
# shellcheck source=SCRIPTDIR/runtests.sh
source tools/runtests.sh
run_tests sanitizers
echo "sanitizers: every test passed, build included, in $((SECONDS - start)) s"
