#!/usr/bin/env bash
# Builds the Debian package from this tree and says where it is:
#
#     tools/package.sh [--plain-too] [output folder]        (build/deb/ by default)
#
# With --plain-too, the package is also built as a Debian maintainer builds it, with
# dpkg-buildpackage in the tree as it is and the version of its own changelog, from what the first
# build compiled; a package test checks both.
#
# dpkg-buildpackage writes into the parent of the tree it builds, so the tree is copied into the
# output folder first and built there; the source tree stays as it was. Build dependencies that
# are missing are installed (with sudo unless run as root). DEB_BUILD_OPTIONS=nocheck leaves out
# the widget tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
plain_too=false
if [ "${1:-}" = --plain-too ]; then
    plain_too=true
    shift
fi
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
if "$plain_too" && [ -n "$release" ]; then
    # The tree's own changelog back, and the same build folder: -nc keeps it, dh_clean leaves it,
    # and nothing is compiled again. The widget tests ran in the first build, where they were to.
    cp "$root/debian/changelog" "$source/debian/changelog"
    (cd "$source" && dh_clean &&
        DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }nocheck" \
            dpkg-buildpackage -b -us -uc -nc "${jobs[@]}")
    echo "The package built the plain way: $output/virdelon_${upstream}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
fi
rm -rf "$source"

deb="$output/virdelon_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
echo "The package: $deb"
# Quoted as a shell reads it back, for an output folder whose path holds spaces.
printf 'Install it with: sudo apt install %q\n' "$deb"
