# shellcheck shell=bash
# run_tests <configure preset>: every test of the preset's build, from the source folder: the
# test presets unit and then desktop, or <preset>-unit and <preset>-desktop for a preset other
# than default. Sourced by tools/test.sh and tools/sanitizers.sh.
run_tests() {
    local prefix=""
    [ "$1" = default ] || prefix="$1-"
    ctest --preset "${prefix}unit" -j "$(nproc)"
    # The desktop tests one at a time, after the heavy widget tests: they compare screenshots, and
    # a program starved of the processor, or slowed by the sanitizers, may not have repainted yet
    # when they look.
    ctest --preset "${prefix}desktop"
}
