#!/usr/bin/env bash
# Fails when a C++ file of the repository is off .clang-format; prints where. Fix with
#   clang-format -i <file>
set -euo pipefail
cd "$(dirname "$0")/.."
tools/dependencies.sh format
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
