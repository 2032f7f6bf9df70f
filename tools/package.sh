#!/usr/bin/env bash
# Builds the Debian package from this tree and says where it is:
#
#     tools/package.sh [output folder]        (build/deb/ by default)
#
# dpkg-buildpackage writes into the parent of the tree it builds, so the tree is copied into the
# output folder first and built there; the source tree stays as it was. Build dependencies that
# are missing are installed (with sudo unless run as root). DEB_BUILD_OPTIONS=nocheck leaves out
# the widget tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
output="$(mkdir -p "${1:-$root/build/deb}" && cd "${1:-$root/build/deb}" && pwd)"

# shellcheck source=SCRIPTDIR/apt.sh
source "$root/tools/apt.sh"
# The build dependencies are among the packaging ones; should debian/control name one more, apt
# reads them from the tree.
"$root/tools/dependencies.sh" package
if ! (cd "$root" && dpkg-checkbuilddeps 2>/dev/null); then
    apt_get -y -qq update
    (cd "$root" && apt_get -y -qq --no-install-recommends build-dep ./)
fi

version="$(cd "$root" && dpkg-parsechangelog -S Version)"
source="$output/virdelon-$version"
rm -rf "$source"
mkdir -p "$source"
tar -C "$root" --exclude-vcs --exclude='./build*' --exclude='./obj-*' \
    --exclude=./debian/virdelon --exclude=./debian/.debhelper -cf - . | tar -C "$source" -xf -

jobs=()
[[ "${DEB_BUILD_OPTIONS:-}" == *parallel=* ]] || jobs=(-j"$(nproc)")
(cd "$source" && dpkg-buildpackage -b -us -uc "${jobs[@]}")
rm -rf "$source"

deb="$output/virdelon_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
echo "The package: $deb"
echo "Install it with: sudo apt install $deb"
