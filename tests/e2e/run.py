"""Runs desktop test modules: python3 run.py [-v] test_navigation ...

Exits with 77, which CTest reads as skipped, when the tools for a desktop are not installed.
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
    unittest.main(module=None)
