# shellcheck shell=bash
# run_tests <configure preset>: every test of the preset's build, from the source folder: the
# test presets unit and then desktop, or <preset>-unit and <preset>-desktop for a preset other
# than default; then the list of the desktop tests that were skipped, and why. Sourced by
# tools/test.sh and tools/sanitizers.sh.
run_tests() {
    local prefix="" status=0 skips
    [ "$1" = default ] || prefix="$1-"
    ctest --preset "${prefix}unit" -j "$(nproc)"
    # The desktop tests after the heavy widget tests, side by side as their preset says: each
    # waits mostly on a window manager or a server of its own, using a fraction of a processor.
    skips="$(mktemp)"
    VIRDELON_E2E_SKIP_LOG="$skips" ctest --preset "${prefix}desktop" || status=$?
    if [ -s "$skips" ]; then
        echo "Skipped desktop tests ($(wc -l <"$skips")):"
        sed 's/^/  /' "$skips"
    else
        echo "No desktop test was skipped."
    fi
    rm -f "$skips"
    return "$status"
}
