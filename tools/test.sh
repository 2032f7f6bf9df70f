#!/usr/bin/env bash
# Installs what the tests need and is missing, builds everything and runs every test: the widget tests on the
# offscreen platform and the desktop tests on a private Xvfb server with openbox.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/dependencies.sh" test
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIRDELON_BUILD_BENCHMARK=ON
cmake --build "$root/build"
ctest --test-dir "$root/build" --output-on-failure --timeout 600 -j "$(nproc)" -LE e2e
# The desktop tests one at a time, after the heavy widget tests: they compare screenshots, and a
# program starved of the processor may not have repainted yet when they look.
ctest --test-dir "$root/build" --output-on-failure --timeout 600 -L e2e
