"""The guide names only what exists: python3 test_guide.py

Every path, preset, qualified C++ name, test and test function that README.md, CONTRIBUTING.md
and docs/*.md name in backquotes (or in their ctest and cmake command lines) is looked for in the
tree. Placeholders (`<what>`, `unitN`, `…`) and what only a build or an install makes are passed
over.
"""

import json
import os
import pathlib
import re
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
GUIDE = ["README.md", "CONTRIBUTING.md", "docs/*.md"]

PLACEHOLDER = re.compile(r"<[^>]*>|…|\*|unitN|CODE")
# Made by a build, an install or a run, or a folder of the system: not in the tree.
ELSEWHERE = re.compile(r"^(/|~|\$|build|bin/|share/|auto/|man |sudo )")
PATH_END = re.compile(r"(/|\.(cpp|h|ui|py|sh|json|md|conf|cmake|txt|in|xml|supp|dict))$")
QUALIFIED = re.compile(r"^([A-Za-z_]\w*)::([A-Za-z_]\w*)(\(.*\))?;?$")
PRESET = re.compile(r"\b(ctest|cmake) (?:--build )?--preset[ =]([\w-]+)")
TEST_NAME = re.compile(r"^(tst|e2e|script)_\w+$")
CAMEL_CASE = re.compile(r"^(k[A-Z]|[a-z]+[A-Z])\w*$")
CMAKE_FUNCTION = re.compile(r"^(virdelon_\w+)(\(.*\))?$")


class Tree:
    """The source tree's files and what they hold, read once; build folders and what a package
    build leaves are not of it."""

    LEFT_OUT = re.compile(r"^(\.git|build.*|obj-.*|__pycache__)$|^debian/(virdelon|\.debhelper)$")

    def __init__(self, root):
        self.root = root
        self.files = []
        for folder, subfolders, files in os.walk(root):
            here = pathlib.Path(folder).relative_to(root)
            subfolders[:] = [s for s in subfolders
                             if not self.LEFT_OUT.search(s) and not self.LEFT_OUT.search(
                                 (here / s).as_posix())]
            self.files += [(here / f).as_posix() for f in files]
        # This file names what does not exist, on purpose.
        self.files.remove(pathlib.Path(__file__).resolve().relative_to(root).as_posix())
        self._texts = {}

    def text(self, name):
        if name not in self._texts:
            try:
                self._texts[name] = (self.root / name).read_text(encoding="utf-8")
            except (UnicodeDecodeError, OSError):
                self._texts[name] = ""
        return self._texts[name]

    def sources(self, endings):
        return [f for f in self.files if f.endswith(endings)]

    def has_path(self, path):
        path = path.rstrip("/")
        return any(f == path or f.startswith(path + "/") or f.endswith("/" + path)
                   or ("/" + path + "/") in ("/" + f) for f in self.files)

    def presets(self, kind):
        presets = json.loads(self.text("CMakePresets.json"))
        key = "testPresets" if kind == "ctest" else "configurePresets"
        return {p["name"] for p in presets[key]} | ({p["name"] for p in presets["buildPresets"]}
                                                     if kind == "cmake" else set())


def without_comments(source):
    return re.sub(r"//[^\n]*|/\*.*?\*/", "", source, flags=re.S)


def missing(text, tree):
    """What a guide page's text names that the tree does not hold, as (what, why) pairs."""
    found = []
    for kind, name in PRESET.findall(text):
        if name not in tree.presets(kind):
            found.append((f"{kind} --preset {name}", "no such preset"))
    code_sources = tree.sources((".cpp", ".h", ".py", ".sh"))
    cpp_sources = tree.sources((".cpp", ".h"))
    cmake_files = tree.sources(("CMakeLists.txt", ".cmake"))
    for quoted in sorted(set(re.findall(r"`([^`\n]+)`", text))):
        if PLACEHOLDER.search(quoted) or ELSEWHERE.search(quoted) or quoted.startswith("std::"):
            continue
        word = quoted.split()[0]
        qualified = QUALIFIED.match(quoted)
        if qualified:
            scope, member = qualified.group(1), qualified.group(2)
            # A namespace's names are declared unindented in a header; a class's members where
            # the class is.
            namespace = re.compile(rf"\bnamespace {scope}\b")
            a_class = re.compile(rf"\b(class|struct|enum class) {scope}\b")
            at_namespace_level = re.compile(rf"^[^\s}}].*\b{member}\b", re.M)
            in_class = re.compile(rf"\b{member}\b")

            def declares(name, code):
                return ((name.endswith(".h") and namespace.search(code)
                         and at_namespace_level.search(code))
                        or (a_class.search(code) and in_class.search(code)))
            if not any(declares(n, without_comments(tree.text(n))) for n in cpp_sources):
                found.append((quoted, "nothing declares it"))
        elif word.startswith(".") and "/" not in word:
            continue  # a file name ending
        elif "/" in word or PATH_END.search(word):
            # A test program is named by its source.
            if not any(tree.has_path(word + ending) for ending in ("", ".cpp", ".py")):
                found.append((quoted, "no such file or folder"))
        elif TEST_NAME.match(word):
            if not (tree.has_path(f"tests/{word}.cpp")
                    or any(re.search(rf"\b{word}\b", tree.text(f)) for f in cmake_files)):
                found.append((quoted, "no such test"))
        elif CMAKE_FUNCTION.match(quoted):
            name = CMAKE_FUNCTION.match(quoted).group(1)
            if not any(re.search(rf"\b{name}\b", tree.text(f)) for f in cmake_files):
                found.append((quoted, "no such CMake function or target"))
        elif CAMEL_CASE.match(word):
            if not any(re.search(rf"\b{word}\b", tree.text(f)) for f in code_sources):
                found.append((quoted, "no source names it"))
    return found


class GuideNamesWhatExists(unittest.TestCase):
    def test_every_page(self):
        tree = Tree(ROOT)
        pages = sorted({p for pattern in GUIDE for p in ROOT.glob(pattern)})
        self.assertTrue(pages)
        for page in pages:
            with self.subTest(str(page.relative_to(ROOT))):
                self.assertEqual(missing(page.read_text(encoding="utf-8"), tree), [])


class Checker(unittest.TestCase):
    # (what, a guide's text, what it names that is missing); against this tree.
    CASES = [
        ("a function that exists", "`windowframe::showAsLeft`", []),
        ("a function renamed since", "`windowframe::show`",
         [("`windowframe::show`", "nothing declares it")]),
        ("a call with its arguments", "`windowframe::prepare(this)`", []),
        ("a path, and a command line's first word", "`tools/test.sh` and `tools/fuzz.sh 90`", []),
        ("a path that is not there", "`tools/nonesuch.sh`",
         [("`tools/nonesuch.sh`", "no such file or folder")]),
        ("presets", "ctest --preset quick, `cmake --preset nonesuch`",
         [("cmake --preset nonesuch", "no such preset")]),
        ("tests and test functions", "`tst_catalog`, `e2e_install`, `noSuchTestFunction`",
         [("`noSuchTestFunction`", "no source names it")]),
        ("placeholders and what a build makes", "`src/unitN/unitN.ui`, `tests/tst_<what>.cpp`, "
         "`build/src/virdelon`, `share/applications`", []),
    ]

    def test_cases(self):
        tree = Tree(ROOT)
        for what, text, expected in self.CASES:
            with self.subTest(what):
                self.assertEqual([(f"`{q}`" if not q.startswith(("ctest", "cmake")) else q, why)
                                  for q, why in missing(text, tree)], expected)


if __name__ == "__main__":
    unittest.main()
