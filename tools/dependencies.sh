#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the exhibition need, and
# only those that are missing. Uses sudo unless run as root.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg62-turbo-dev
    # the Cyrillic texts
    fonts-dejavu-core
    # the desktop fonts the texts must fit in: GNOME's, KDE Plasma's, and a condensed face
    fonts-cantarell fonts-noto-core fonts-dejavu-extra
    # the desktop tests: an X server, a window manager, input, window and pixel inspection
    xvfb xauth openbox xdotool wmctrl x11-utils imagemagick python3
    # a GNOME desktop's font setting, handed to Qt by its GTK platform theme
    qt6-gtk-platformtheme
    # the screen reader's view (AT-SPI) and the checks of the installed desktop files
    dbus at-spi2-core python3-pyatspi desktop-file-utils appstream
    # the fuzzers (tools/fuzz.sh): clang with libFuzzer and the sanitizer runtimes
    clang libclang-rt-14-dev
    # the Debian package (tools/package.sh installs the rest of its build dependencies) and its check
    dpkg-dev debhelper lintian
    # the formatting check (tools/format-check.sh)
    clang-format
    # the window places under the common desktops' window managers (GNOME's, KDE's with its
    # frames, Xfce's, metacity)
    mutter kwin-x11 breeze metacity xfwm4
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
