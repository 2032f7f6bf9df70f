#!/bin/sh
# Redraws the program's pictures, icons and exhibit photographs with an already-built
# picturemaker, writing them into this repository. Build the tool first, then e.g.:
#
#     cmake -S . -B build-tools -G Ninja -DVIRDELON_BUILD_TOOLS=ON && cmake --build build-tools --target picturemaker
#     tools/make-pictures.sh build-tools/tools/picturemaker/picturemaker
#
# The output is the same, byte for byte, on every run; commit what changed.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 <path to the built picturemaker>" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
QT_QPA_PLATFORM=offscreen exec "$1" "$root"
