#!/usr/bin/env bash
# Takes the screenshots in docs/ from a program already built: tools/screenshots.sh [PROGRAM]
# (default build/src/virdelon). Builds nothing; runs the program on a private Xvfb with openbox,
# with the exhibition folder as its working directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/src/virdelon}"
if [ ! -x "$program" ]; then
    echo "screenshots: no program at $program; build it first (tools/run.sh or tools/test.sh)" >&2
    exit 1
fi
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
exec python3 "$root/tests/e2e/screenshots.py" "$program" "$root/exhibition" "$root/docs"
