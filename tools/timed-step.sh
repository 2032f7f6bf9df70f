# shellcheck shell=bash
# timed_step <name> <command...>: runs one step of a longer run and ends it with a line of its own,
#
#     === step <name>: passed in <seconds> s        (or: FAILED, exit status <n>, in <seconds> s)
#
# which .ci/run's summary collects from each release's log. Returns the command's exit status.
# Sourced by .ci/run and tools/in-release.sh.
timed_step() {
    local name="$1" started=$SECONDS status=0 outcome=passed
    shift
    "$@" || status=$?
    [ "$status" -eq 0 ] || outcome="FAILED, exit status $status,"
    echo "=== step $name: $outcome in $((SECONDS - started)) s"
    return "$status"
}
