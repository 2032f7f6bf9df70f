#!/usr/bin/env bash
# Builds the Debian package and proves it as continuous integration does, on the system it runs
# on: built for this release and the plain way (dpkg-buildpackage as a Debian maintainer runs it),
# lintian finds no error and no warning in either; autopkgtest installs the first and runs its
# tests, which check the install in /usr and visit it as its desktop entry starts it (without
# debian/tests, apt installs it and the same two run here); and apt purges it without a trace.
# Runs as root, or with sudo.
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
tools/package.sh --plain-too "$output"
# The package for this release, and the one a plain dpkg-buildpackage makes (the same one where
# the release has no number): both lintian-clean, the first installed.
plain_version="$(dpkg-parsechangelog -S Version)"
debs=("$output"/virdelon_*.deb)
changes=("$output"/virdelon_*.changes)
deb=""
for candidate in "${debs[@]}"; do
    [[ "$candidate" == "$output/virdelon_${plain_version}_"* ]] || deb="$candidate"
done
[ ${#debs[@]} -ne 1 ] || deb="${debs[0]}"
if [ -z "$deb" ] || [ ! -f "$deb" ] || [ ${#debs[@]} -gt 2 ] || [ ${#changes[@]} -ne ${#debs[@]} ]; then
    echo "expected the package, built for this release and the plain way, and a .changes file" \
        "for each in $output:" >&2
    ls -l "$output" >&2
    exit 1
fi
for built in "${changes[@]}"; do
    lintian --display-info --fail-on error,warning "$built"
done

before="$(traces)"
if [ -f debian/tests/control ]; then
    # autopkgtest copies the source tree it is given, so it gets the tree without its builds; it
    # installs the package and what its tests need on this very system, and runs the install
    # check and the visit by the desktop entry (debian/tests/control), leaving the package
    # installed for the purge.
    tests_source="$output/autopkgtest-source"
    rm -rf "$tests_source"
    mkdir -p "$tests_source"
    tar --exclude-vcs --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$tests_source" -xf -
    "${apt_sudo[@]}" autopkgtest --output-dir="$output/autopkgtest" "./$deb" "$tests_source/" -- null
    if ! dpkg-query -W virdelon >/dev/null 2>&1; then
        apt_get -y -qq install "./$deb"
    fi
    installed="$(dpkg -L virdelon)"
else
    apt_get -y -qq install "./$deb"
    installed="$(dpkg -L virdelon)"
    python3 tests/e2e/install.py --installed /usr
    VIRDELON_DESKTOP_ENTRY="/usr/share/applications/$(python3 tests/e2e/appid.py).desktop" \
        python3 tests/e2e/run.py -v test_desktop_entry
fi
purge "$installed" "$before"
echo "package: built (for this release and the plain way), lintian-clean, installed, visited and" \
    "purged without a trace"
