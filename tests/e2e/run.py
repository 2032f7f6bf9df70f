"""Runs desktop test modules: python3 run.py [-v] test_navigation ...

Exits with 77, which CTest reads as skipped, when the tools for a desktop are not installed, or
when every test that ran was skipped (a module whose own tools are missing).

Every skip is told with its reason on the standard error, and added to the file named by
VIRDELON_E2E_SKIP_LOG where that is set (tools/runtests.sh lists them at the end). Where
VIRDELON_E2E_MUST_RUN is set (CI sets it), a skipped test whose id matches one of its patterns
(fnmatch, parted by spaces: "*" for every test) fails the run instead: what is missing there is an
install step, not a desktop without the tool.
"""

import fnmatch
import os
import sys
import unittest

import desktop

SKIPPED = 77


def must_run(test_id):
    patterns = os.environ.get("VIRDELON_E2E_MUST_RUN", "").split()
    return any(fnmatch.fnmatchcase(test_id, pattern) for pattern in patterns)


def report_skips(skips):
    """Tells each (test id, reason) skipped, and returns those that were to run."""
    log = os.environ.get("VIRDELON_E2E_SKIP_LOG")
    lines = [f"{test_id}: {reason}" for test_id, reason in skips]
    for line in lines:
        print(f"skipped: {line}", file=sys.stderr)
    if log and lines:
        with open(log, "a", encoding="utf-8") as f:
            f.write("".join(line + "\n" for line in lines))
    return [(test_id, reason) for test_id, reason in skips if must_run(test_id)]


def fail_if_expected(expected):
    for test_id, reason in expected:
        print(f"FAILED: {test_id} was skipped ({reason}) but is to run here (VIRDELON_E2E_MUST_RUN)",
              file=sys.stderr)
    if expected:
        sys.exit(1)


if __name__ == "__main__":
    modules = [arg for arg in sys.argv[1:] if not arg.startswith("-")]
    missing = desktop.missing_tools()
    if missing:
        fail_if_expected(report_skips([(module, f"not installed: {', '.join(missing)}") for module in modules]))
        sys.exit(SKIPPED)
    desktop.stop_on_terminate()
    result = unittest.main(module=None, exit=False).result
    skips = [(test.id(), reason) for test, reason in result.skipped]
    expected = report_skips(skips)
    if not result.wasSuccessful():
        sys.exit(1)
    fail_if_expected(expected)
    # A subtest skipped (a window manager not installed) leaves the rest of its test to run.
    whole_skips = [test for test, _ in result.skipped if not hasattr(test, "test_case")]
    if result.testsRun and len(whole_skips) == result.testsRun:
        sys.exit(SKIPPED)
    sys.exit(0)
