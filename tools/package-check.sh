#!/usr/bin/env bash
# Builds the Debian package and proves it as continuous integration does, on the system it runs
# on: lintian finds no error and no warning; apt installs it; the install in /usr is checked and
# visited as its desktop entry starts it; its own tests run under autopkgtest; and apt purges it
# without a trace. Runs as root, or with sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=SCRIPTDIR/apt.sh
source tools/apt.sh
# Everything of the package's name outside the tree and the temporary folders.
traces() {
    find /usr /etc /opt /var/lib /var/cache -iname '*virdelon*' 2>/dev/null | sort
}
# Fails when apt's purge of the package left anything of it behind.
purge() {
    local installed="$1" before="$2" left after
    apt_get -y -qq purge virdelon
    if dpkg-query -W virdelon >/dev/null 2>&1; then
        echo "the purged package is still known to dpkg" >&2
        return 1
    fi
    left="$(while read -r path; do [ -d "$path" ] || [ ! -e "$path" ] || echo "$path"; done <<<"$installed")"
    after="$(traces)"
    if [ -n "$left" ] || [ "$before" != "$after" ]; then
        echo "the purge left behind:" >&2
        printf '%s\n' "$left" >&2
        diff <(echo "$before") <(echo "$after") >&2 || true
        return 1
    fi
}

output=build/deb
rm -rf "$output"/virdelon_* "$output"/autopkgtest*
tools/package.sh "$output"
debs=("$output"/virdelon_*.deb)
changes=("$output"/virdelon_*.changes)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ] || [ ${#changes[@]} -ne 1 ]; then
    echo "expected one package and one .changes file in $output:" >&2
    ls -l "$output" >&2
    exit 1
fi
deb="${debs[0]}"
lintian --display-info --fail-on error,warning "${changes[0]}"

before="$(traces)"
apt_get -y -qq install "./$deb"
installed="$(dpkg -L virdelon)"
python3 tests/e2e/install.py --installed /usr
VIRDELON_DESKTOP_ENTRY="/usr/share/applications/$(python3 tests/e2e/appid.py).desktop" \
    python3 tests/e2e/run.py -v test_desktop_entry
purge "$installed" "$before"

if [ -f debian/tests/control ]; then
    # autopkgtest copies the source tree it is given, so it gets the tree without its builds; it
    # installs the package and what its tests need on this very system.
    tests_source="$output/autopkgtest-source"
    rm -rf "$tests_source"
    mkdir -p "$tests_source"
    tar --exclude-vcs --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$tests_source" -xf -
    "${apt_sudo[@]}" autopkgtest --output-dir="$output/autopkgtest" "./$deb" "$tests_source/" -- null
    purge "$installed" "$before"
fi
echo "package: built, lintian-clean, installed, visited and purged without a trace"
