#!/usr/bin/env bash
# Installs what building and running need and is missing, builds the exhibition and opens it.
# The photographs are read relative to the working directory, so the program starts from the
# exhibition folder. With nothing missing and the build folder configured, it goes straight to
# the build step, which configures again by itself when a CMake file has changed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
if ! "$root/tools/dependencies.sh" --check run || [ ! -f "$build/build.ninja" ]; then
    "$root/tools/dependencies.sh" run
    (cd "$root" && cmake --preset default)
fi
cmake --build "$build" --target virdelon
cd "$root/exhibition"
exec "$build/src/virdelon"
