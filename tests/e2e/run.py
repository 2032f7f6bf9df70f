"""Runs desktop test modules: python3 run.py [-v] test_navigation ...

Exits with 77, which CTest reads as skipped, when the tools for a desktop are not installed, or
when every test that ran was skipped (a module whose own tools are missing).
"""

import sys
import unittest

import desktop

SKIPPED = 77

if __name__ == "__main__":
    missing = desktop.missing_tools()
    if missing:
        print(f"skipped: not installed: {', '.join(missing)}", file=sys.stderr)
        sys.exit(SKIPPED)
    desktop.stop_on_terminate()
    result = unittest.main(module=None, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.testsRun and len(result.skipped) == result.testsRun:
        sys.exit(SKIPPED)
    sys.exit(0)
