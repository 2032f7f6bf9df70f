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

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt_get() {
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=900 -y -qq --no-install-recommends "$@"
}
# The build dependencies are among the packaging ones; should debian/control name one more, apt
# reads them from the tree.
"$root/tools/dependencies.sh" package
if ! (cd "$root" && dpkg-checkbuilddeps 2>/dev/null); then
    apt_get update
    (cd "$root" && apt_get build-dep ./)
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
# Quoted as a shell reads it back, for an output folder whose path holds spaces.
printf 'Install it with: sudo apt install %q\n' "$deb"
