#!/usr/bin/env bash
# Installs what is missing, builds the exhibition and opens it. The photographs are read
# relative to the working directory, so the program starts from the exhibition folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/dependencies.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target virdelon
cd "$root/exhibition"
exec "$root/build/src/virdelon"
