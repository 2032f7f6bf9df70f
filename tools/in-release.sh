#!/usr/bin/env bash
# Runs the tests and the package checks of this tree in a fresh minimal system of another Debian
# release, made with debootstrap from the mirror apt is configured with:
#
#     tools/in-release.sh [--widgets] [--fresh] [release]        (trixie by default)
#
# In that system, as a new user would: tools/test.sh (it installs what the tests need), then
# tools/package-check.sh (the package built, checked by lintian, installed, visited and purged;
# built without the widget tests, which have just passed). Each step ends with the line of
# tools/timed-step.sh.
# With --widgets only the build and the widget tests run. The system lives in a folder of its own
# under /var/tmp, with proc, sys and dev mounted into it; on every way out, an interruption
# included, whatever still runs in it is ended, everything mounted in it is unmounted and the
# folder is removed. The freshly made system is kept as a tarball under /var/cache/minbase and
# reused for up to two days (--fresh makes a new one anyway). Runs as root (through sudo otherwise).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || exec sudo -- "$0" "$@"

usage() {
    echo "usage: $0 [--widgets] [--fresh] [release]" >&2
    exit 2
}
widgets_only=false
fresh=false
release=trixie
while [ $# -gt 0 ]; do
    case "$1" in
    --widgets) widgets_only=true ;;
    --fresh) fresh=true ;;
    -*) usage ;;
    *) release="$1" ;;
    esac
    shift
done

# The URI of the host's apt source for a suite, as apt reads its sources; empty when none names it.
apt_source_for() {
    # shellcheck disable=SC2016 # apt's own placeholders
    apt-get indextargets --format '$(TARGET_OF) $(RELEASE) $(REPO_URI)' |
        awk -v suite="$1" '!found && $1 == "deb" && $2 == suite { sub("/$", "", $3); print $3; found = 1 }'
}
# shellcheck source=/dev/null
host_release="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
mirror="$(apt_source_for "$host_release")"
security="$(apt_source_for "$host_release-security")"
if [ -z "$mirror" ]; then
    echo "in-release: no Debian mirror for $host_release in apt's sources" >&2
    exit 1
fi

# shellcheck source=SCRIPTDIR/apt.sh
source "$root/tools/apt.sh"
# shellcheck source=SCRIPTDIR/timed-step.sh
source "$root/tools/timed-step.sh"
command -v debootstrap >/dev/null || apt_get -y -qq install debootstrap

# The long steps run in a process group of their own, in the background: a signal to this script
# is then handled at once, not when the step ends, and ends the step's whole group.
step=""
run_step() {
    local status=0
    setsid "$@" &
    step=$!
    wait "$step" || status=$?
    step=""
    return "$status"
}

run="$(mktemp -d "/var/tmp/$release.XXXXXX")"
system="$run/system"
mkdir "$system"

mounted_in_system() {
    # mountinfo's fifth field is the mount point; the deepest first
    awk -v prefix="$system/" 'index($5, prefix) == 1 { print $5 }' /proc/self/mountinfo | sort -r
}
end_processes_in_system() {
    local signal pid link left
    for signal in TERM KILL; do
        left=false
        for pid in /proc/[0-9]*; do
            link="$(readlink "$pid/root" 2>/dev/null)" || continue
            if [ "$link" = "$system" ] || [[ "$link" == "$system/"* ]]; then
                kill -s "$signal" "${pid#/proc/}" 2>/dev/null || true
                left=true
            fi
        done
        "$left" || return 0
        # a moment for the terminated ones to go before the next round
        sleep 2
    done
}
clean_up() {
    local status=$? target
    trap - EXIT INT TERM HUP
    [ -z "$step" ] || kill -s TERM -- "-$step" 2>/dev/null || true
    end_processes_in_system
    for target in $(mounted_in_system); do
        umount "$target" 2>/dev/null || umount -l "$target" || true
    done
    if [ -n "$(mounted_in_system)" ]; then
        echo "in-release: still mounted, $run left in place:" >&2
        mounted_in_system >&2
        [ "$status" -ne 0 ] || status=1
    else
        rm -rf --one-file-system "$run"
    fi
    exit "$status"
}
trap clean_up EXIT
interrupted() {
    echo "in-release: interrupted" >&2
    exit "$1"
}
trap 'interrupted 130' INT
trap 'interrupted 143' TERM
trap 'interrupted 129' HUP

# The freshly made system, made again after two days, keyed by release, architecture and mirror.
arch="$(dpkg --print-architecture)"
cache=/var/cache/minbase
key="$release-$arch-$(printf '%s' "$mirror" | md5sum | cut -c1-8)"
# (A step runs where errexit does not hold: each command here says when it failed.)
make_system() {
    local cached script=()
    cached="$(find "$cache" -maxdepth 1 -name "$key-*.tar.gz" -mtime -2 2>/dev/null | sort | tail -n 1 || true)"
    if ! "$fresh" && [ -n "$cached" ]; then
        echo "in-release: the minimal $release system of $cached"
        tar -C "$system" --numeric-owner -xzf "$cached" || return
    else
        # A debootstrap older than the release has no script by its name; a release it does not
        # know yet is testing, made as sid is.
        [ -e "/usr/share/debootstrap/scripts/$release" ] || script=(/usr/share/debootstrap/scripts/sid)
        echo "in-release: debootstrap --variant=minbase $release from $mirror"
        run_step debootstrap --variant=minbase "$release" "$system" "$mirror" "${script[@]}" \
            >"$run/debootstrap.log" 2>&1 || {
            tail -n 30 "$run/debootstrap.log" >&2
            exit 1
        }
        mkdir -p "$cache" || return
        tar -C "$system" --numeric-owner -czf "$run/system.tar.gz" . || return
        find "$cache" -maxdepth 1 -name "$key-*.tar.gz" -delete || return
        mv "$run/system.tar.gz" "$cache/$key-$(date -u +%Y%m%d).tar.gz" || return
    fi
}
timed_step system make_system

# Its own packages only: its own apt sources, and no service started while it installs. A release
# not yet released (testing, unstable) has no version number, no updates or security suites, and a
# Release file valid for a week, which a mirror kept as it was outlives: its dates go unchecked.
# shellcheck source=/dev/null
released="$(. "$system/etc/os-release" && echo "${VERSION_ID:-}")"
{
    if [ -n "$released" ]; then
        echo "deb $mirror $release main"
        echo "deb $mirror $release-updates main"
        [ -z "$security" ] || echo "deb $security $release-security main"
    else
        echo "deb [check-valid-until=no] $mirror $release main"
    fi
} >"$system/etc/apt/sources.list"
cp /etc/resolv.conf "$system/etc/resolv.conf"
printf '#!/bin/sh\nexit 101\n' >"$system/usr/sbin/policy-rc.d"
chmod 755 "$system/usr/sbin/policy-rc.d"

mount -t proc proc "$system/proc"
mount -t sysfs sysfs "$system/sys"
# The host's devices, but nothing mounted under the system's /dev may show on the host's.
mount --rbind /dev "$system/dev"
mount --make-rslave "$system/dev"
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$system/dev/shm"

# The tree as a fresh clone would have it, without the host's builds, at a path with spaces as a
# developer's "My Projects" gives one: the scripts take any path.
checkout="/srv/run one/My Projects/virdelon"
mkdir -p "$system$checkout"
tar -C "$root" --exclude-vcs --exclude='./build*' --exclude='./obj-*' -cf - . |
    tar -C "$system$checkout" -xf -

# Nothing of the caller's environment: the system's own paths, a fresh HOME, no display.
in_system() {
    run_step chroot "$system" /usr/bin/env -i HOME=/root LANG=C.UTF-8 CI="${CI:-}" TERM=dumb \
        VIRDELON_E2E_MUST_RUN="${VIRDELON_E2E_MUST_RUN:-}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c "cd $(printf %q "$checkout") && $1" </dev/null
}

# shellcheck disable=SC2016 # expanded in the system
in_system 'echo "in-release: $(. /etc/os-release && echo "$PRETTY_NAME"), $(nproc) processors"'
if "$widgets_only"; then
    # shellcheck disable=SC2016 # expanded in the system
    in_system 'tools/dependencies.sh test &&
        cmake --preset default &&
        cmake --build --preset default &&
        ctest --preset unit'
else
    timed_step tests in_system tools/test.sh
    timed_step package in_system 'DEB_BUILD_OPTIONS=nocheck tools/package-check.sh'
fi
echo "in-release: $release passed"
