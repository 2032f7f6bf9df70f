#!/usr/bin/env bash
# Installs the Debian 12 or 13 packages that a purpose needs, and only those that are missing:
#
#     tools/dependencies.sh [--check] [run] [test] [fuzz] [package] [format]
#
# for these purposes (all five when none is named):
#
#     run       building and running the program (tools/run.sh)
#     test      run's, and what the tests need (tools/test.sh, tools/sanitizers.sh)
#     fuzz      run's, and clang with libFuzzer (tools/fuzz.sh)
#     package   run's, and building and checking the Debian package (tools/package.sh, .ci/run)
#     format    the formatting check (tools/format-check.sh)
#
# With nothing missing it only asks dpkg, once. Otherwise it names what it is about to install
# and installs it with apt, waiting for another package job (an install, unattended upgrades)
# to finish rather than failing. Uses sudo unless run as root. With --check it installs nothing
# and only tells, by its exit code (1), whether anything is missing.
set -euo pipefail

run_packages=(
    # the build: compiler, CMake and Ninja; Qt with moc, uic and rcc, and the OpenGL headers
    # its CMake files look for (qt6-base-dev brings the X11 platform plugin); libjpeg-turbo,
    # named as debian/control names it
    cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg-dev
    # the Cyrillic texts
    fonts-dejavu-core
)
test_packages=(
    # the desktop fonts the texts must fit in: GNOME's, KDE Plasma's, and a condensed face
    fonts-cantarell fonts-noto-core fonts-dejavu-extra
    # the desktop tests: an X server, a window manager, input, window and pixel inspection
    xvfb xauth openbox xdotool wmctrl x11-utils imagemagick python3
    # a GNOME desktop's font setting, handed to Qt by its GTK platform theme
    qt6-gtk-platformtheme
    # the screen reader's view (AT-SPI) and the checks of the installed desktop files
    dbus at-spi2-core python3-pyatspi desktop-file-utils appstream
    # a session bus started through the X server where none is at hand, as a desktop has it
    # (the program must start none), and a desktop's own launch of the desktop entry
    dbus-x11 libglib2.0-bin
    # the Wayland session test: a headless compositor and Qt's Wayland platform
    weston qt6-wayland
    # what a visitor hears (tests/e2e/test_screen_reader.py): Orca, speaking through
    # speech-dispatcher and eSpeak NG to libao's null device
    orca speech-dispatcher espeak-ng speech-dispatcher-espeak-ng
    # the window places under the common desktops' window managers (GNOME's, KDE's with its
    # frames, Xfce's, metacity)
    mutter kwin-x11 breeze metacity xfwm4
    # and GNOME's and KDE's Wayland sessions, the program on their XWayland
    xwayland kwin-wayland
    # monitors added and removed, and a panel that reserves an edge of the screen
    x11-xserver-utils python3-xlib
)
fuzz_packages=(
    # clang with libFuzzer and the sanitizer runtimes
    clang libclang-rt-dev
)
package_packages=(
    # dpkg-buildpackage and debhelper (run's packages are the rest of debian/control's build
    # dependencies), lintian, which checks the package, and autopkgtest, which runs its tests
    dpkg-dev debhelper lintian autopkgtest
)
format_packages=(
    # C++ against .clang-format, the shell scripts and the Python
    clang-format shellcheck pyflakes3
)

usage() {
    echo "usage: $0 [--check] [run] [test] [fuzz] [package] [format]" >&2
    exit 2
}

check=false
if [ "${1:-}" = --check ]; then
    check=true
    shift
fi
[ $# -gt 0 ] || set -- run test fuzz package format
packages=()
for purpose in "$@"; do
    case "$purpose" in
    run) packages+=("${run_packages[@]}") ;;
    test) packages+=("${run_packages[@]}" "${test_packages[@]}") ;;
    fuzz) packages+=("${run_packages[@]}" "${fuzz_packages[@]}") ;;
    package) packages+=("${run_packages[@]}" "${package_packages[@]}") ;;
    format) packages+=("${format_packages[@]}") ;;
    *) usage ;;
    esac
done

# One question to dpkg for all of them. A package counts as installed once it is unpacked and
# configured: also while a trigger of it, or one it waits for, is still to run; and also when it
# is held. Packages dpkg does not know are simply not listed.
installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
    awk '$4 == "installed" || $4 == "triggers-pending" || $4 == "triggers-awaited" { print $1 }')" ||
    true
declare -A known=()
while read -r package; do
    [ -z "$package" ] || known[$package]=1
done <<<"$installed"
missing=()
for package in "${packages[@]}"; do
    if [ -z "${known[$package]:-}" ]; then
        missing+=("$package")
        known[$package]=1
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
"$check" && exit 1

tools="${BASH_SOURCE[0]%/*}"
[ "$tools" != "${BASH_SOURCE[0]}" ] || tools=.
# shellcheck source=SCRIPTDIR/apt.sh
source "$tools/apt.sh"
if apt_sudo_missing; then
    echo "dependencies: missing ${missing[*]}; install them as root, or install sudo" >&2
    exit 1
fi

# apt-get waits for dpkg's lock, but an update fails at once while another update holds the
# lock of the package lists: try again until it is free.
update_package_lists() {
    local waited=0 output
    until output="$(apt_get -qq update 2>&1)"; do
        if [[ "$output" != *"Could not get lock"* ]] || [ "$waited" -ge "$lock_timeout" ]; then
            printf '%s\n' "$output" >&2
            return 1
        fi
        [ "$waited" -gt 0 ] || echo "dependencies: waiting for another package job to finish" >&2
        sleep 5
        waited=$((waited + 5))
    done
    [ -z "$output" ] || printf '%s\n' "$output"
}

# apt-get waits for dpkg's lock by itself, but says nothing of it at -qq: a first try that does
# not wait (lock_wait=0) tells whether the wait is for another package job. Its errors are kept
# to be read, its output shown as it comes.
install_packages() {
    local errors
    if { errors="$(lock_wait=0 apt_get install -y -qq --no-install-recommends "$@" 2>&1 >&3)"; } 3>&1; then
        [ -z "$errors" ] || printf '%s\n' "$errors" >&2
        return 0
    fi
    if [[ "$errors" != *"Could not get lock"* ]]; then
        printf '%s\n' "$errors" >&2
        return 1
    fi
    echo "dependencies: waiting for another package job to finish" >&2
    apt_get install -y -qq --no-install-recommends "$@"
}

echo "dependencies: installing ${missing[*]}"
update_package_lists
install_packages "${missing[@]}"
