"""The program's desktop file name, as the top-level CMakeLists.txt sets VIRDELON_APP_ID.

    python3 appid.py          (prints it, for shell scripts)
"""

import pathlib
import re

CMAKE_LISTS = pathlib.Path(__file__).resolve().parents[2] / "CMakeLists.txt"


def read_app_id(cmake_lists=CMAKE_LISTS):
    text = pathlib.Path(cmake_lists).read_text(encoding="utf-8")
    match = re.search(r"^set\(VIRDELON_APP_ID\s+([A-Za-z0-9_.-]+)\s*\)", text, re.MULTILINE)
    if not match:
        raise RuntimeError(f"{cmake_lists} sets no VIRDELON_APP_ID")
    return match.group(1)


APP_ID = read_app_id()

if __name__ == "__main__":
    print(APP_ID)
