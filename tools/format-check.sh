#!/usr/bin/env bash
# Fails when a file of the repository does not pass its check, and prints where: C++ files
# against .clang-format (fix with `clang-format -i <file>`), shell scripts with shellcheck,
# Python with pyflakes3.
#
#     tools/format-check.sh            every file git knows
#     tools/format-check.sh --staged   what is staged for the next commit, as it is staged (the
#                                      pre-commit hook's check; tools/install-hooks.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/dependencies.sh format

if [ "${1:-}" = --staged ]; then
    mapfile -d '' files < <(git diff --cached --name-only --diff-filter=ACMR -z)
    # The staged contents, not the working tree's, copied out with the format settings.
    staged="$(mktemp -d)"
    trap 'rm -rf "$staged"' EXIT
    git checkout-index --prefix="$staged/" -- .clang-format "${files[@]}"
    cd "$staged"
elif [ $# -eq 0 ]; then
    mapfile -d '' files < <(git ls-files -z)
else
    echo "usage: $0 [--staged]" >&2
    exit 2
fi

cpp=() shell=() python=()
for file in "${files[@]}"; do
    case "$file" in
    *.cpp | *.h) cpp+=("$file") ;;
    *.py) python+=("$file") ;;
    *.sh) shell+=("$file") ;;
    *)
        # A script without an extension, such as .ci/run, is known by its first line.
        [[ "${file##*/}" != *.* && -f "$file" ]] || continue
        first=""
        IFS= read -r first <"$file" || true
        if [[ "$first" =~ ^#!.*[/\ ](ba)?sh([[:space:]]|$) ]]; then
            shell+=("$file")
        fi
        ;;
    esac
done

status=0
if [ ${#cpp[@]} -gt 0 ]; then
    clang-format --dry-run -Werror "${cpp[@]}" || status=1
fi
if [ ${#shell[@]} -gt 0 ]; then
    shellcheck "${shell[@]}" || status=1
fi
if [ ${#python[@]} -gt 0 ]; then
    pyflakes3 "${python[@]}" || status=1
fi
exit $status
