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

# A package is built for the Debian release it is built on and depends on that release's
# libraries, so its version names the release, in Debian's usual way: 1.0.0~deb12, 1.0.0~deb13.
# The entry that says so is written into the copy only.
# shellcheck source=/dev/null
release="$(. /etc/os-release && [ "${ID:-}" = debian ] && echo "${VERSION_ID%%.*}")" || true
if [ -z "$release" ]; then
    echo "package: not a numbered Debian release (see /etc/os-release); no release in the version" >&2
fi
upstream="$(cd "$root" && dpkg-parsechangelog -S Version)"
version="$upstream${release:+~deb$release}"
source="$output/virdelon-$version"
rm -rf "$source"
mkdir -p "$source"
tar -C "$root" --exclude-vcs --exclude='./build*' --exclude='./obj-*' \
    --exclude=./debian/virdelon --exclude=./debian/.debhelper -cf - . | tar -C "$source" -xf -
if [ -n "$release" ]; then
    # shellcheck source=/dev/null
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-unstable}")"
    {
        printf 'virdelon (%s) %s; urgency=medium\n\n' "$version" "$codename"
        printf '  * Built for Debian %s.\n\n' "$release"
        # made now, or at SOURCE_DATE_EPOCH for a build to be made again to the byte
        printf ' -- %s  %s\n\n' "$(cd "$root" && dpkg-parsechangelog -S Maintainer)" \
            "$(LC_ALL=C date -u -R -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}")"
        cat "$root/debian/changelog"
    } >"$source/debian/changelog"
fi

jobs=()
[[ "${DEB_BUILD_OPTIONS:-}" == *parallel=* ]] || jobs=(-j"$(nproc)")
(cd "$source" && dpkg-buildpackage -b -us -uc "${jobs[@]}")
rm -rf "$source"

deb="$output/virdelon_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
echo "The package: $deb"
echo "Install it with: sudo apt install $deb"
