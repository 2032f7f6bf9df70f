# shellcheck shell=bash
# run_tests <configure preset>: every test of the preset's build, from the source folder: the
# test presets unit and then desktop, or <preset>-unit and <preset>-desktop for a preset other
# than default; then the list of the desktop tests that were skipped, and why. Sourced by
# tools/test.sh and tools/sanitizers.sh.
run_tests() {
    local prefix="" status=0 skips
    [ "$1" = default ] || prefix="$1-"
    ctest --preset "${prefix}unit" -j "$(nproc)"
    # The desktop tests one at a time, after the heavy widget tests: they compare screenshots, and
    # a program starved of the processor, or slowed by the sanitizers, may not have repainted yet
    # when they look.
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
