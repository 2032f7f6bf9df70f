#!/usr/bin/env bash
# Installs the pre-commit hook, which runs tools/format-check.sh on what is staged, so that a
# commit off the format check stops before it is made. Opt-in, once for each clone:
#
#     tools/install-hooks.sh
#
# `git commit --no-verify` skips it for one commit; deleting the hook it names removes it.
set -euo pipefail
cd "$(dirname "$0")/.."
hook="$(git rev-parse --git-path hooks)/pre-commit"
mark="# The project's format check"
if [ -e "$hook" ] && ! grep -qF "$mark" "$hook"; then
    echo "$0: $hook is another hook; it is left as it is" >&2
    exit 1
fi
mkdir -p "$(dirname "$hook")"
cat >"$hook" <<HOOK
#!/bin/sh
$mark on what is staged, installed by tools/install-hooks.sh.
exec tools/format-check.sh --staged
HOOK
chmod +x "$hook"
echo "installed $hook"
