#!/usr/bin/env bash
# Installs what the tests need and is missing, builds everything and runs every test: the widget
# tests on the offscreen platform and the desktop tests on a private Xvfb server with openbox.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/dependencies.sh test
cmake --preset default
cmake --build --preset default
# shellcheck source=SCRIPTDIR/runtests.sh
source tools/runtests.sh
run_tests default
