# shellcheck shell=bash
# What the sanitized builds run under, sourced by tools/sanitizers.sh and tools/fuzz.sh: any
# memory error, leak or undefined behaviour ends the process with a report. abort_on_error makes
# a report fail a test even where a program catches the exit.
sanitizer_tools="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
ASAN_OPTIONS+=":strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The sanitizers split their options at ':' and spaces; a path quoted in single quotes is read whole,
# as a checkout in "My Projects" needs. A path holding a single quote itself cannot be written there.
export LSAN_OPTIONS="suppressions='$sanitizer_tools/lsan.supp':print_suppressions=0"
