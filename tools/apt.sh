# shellcheck shell=bash
# apt_get, the one way the scripts call apt-get; sourced, not run. It runs apt-get as root, through
# sudo for anyone else, without questions, and waits up to $lock_timeout seconds for another
# package job (an install, unattended upgrades) to free dpkg's lock rather than failing. sudo keeps
# no environment of its own accord, so the variables go through env. The messages are apt's
# English ones, which a caller may read.
#
# Without sudo, a normal user's call fails; apt_sudo_missing tells beforehand. lock_wait, where
# set, replaces the wait for one call (0: do not wait).
lock_timeout=900
apt_sudo=()
[ "$(id -u)" -eq 0 ] || apt_sudo=(sudo)

apt_sudo_missing() {
    [ ${#apt_sudo[@]} -gt 0 ] && ! command -v sudo >/dev/null
}

apt_get() {
    "${apt_sudo[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C \
        apt-get -o DPkg::Lock::Timeout="${lock_wait:-$lock_timeout}" "$@"
}
