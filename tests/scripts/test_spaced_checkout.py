"""The scripts from a checkout whose path holds spaces: python3 test_spaced_checkout.py

Each case copies what a script needs into "<temporary>/run one/My Projects/virdelon", gives it a
HOME of its own there, and runs it as a developer of that checkout would.
"""

import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SPACED = pathlib.Path("run one", "My Projects", "virdelon")

NO_LEAK = "int main(void) { return 0; }\n"
# A pointer to the block is kept nowhere once main has returned.
PROGRAM_LEAKS = """#include <stdlib.h>
void *volatile kept;
int main(void) { kept = malloc(11); kept = 0; return 0; }
"""
# The same, the block taken in a library named as the suppressions file names one.
LIBRARY_LEAKS = """void hold(void);
int main(void) { hold(); return 0; }
"""
SUPPRESSED_LIBRARY = """#include <stdlib.h>
void *volatile kept;
void hold(void) { kept = malloc(13); kept = 0; }
"""


def spaced_checkout(test):
    """A fresh folder at a spaced path, removed after the test, and a HOME of its own in it."""
    top = pathlib.Path(tempfile.mkdtemp(prefix="spaced checkout "))
    test.addCleanup(shutil.rmtree, top, ignore_errors=True)
    checkout = top / SPACED
    (checkout / "tools").mkdir(parents=True)
    home = top / "home of the tests"
    home.mkdir()
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(home), "LANG": "C.UTF-8"}
    return checkout, env


def copy(checkout, *names):
    for name in names:
        target = checkout / name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(ROOT / name, target)


class SanitizerEnvironment(unittest.TestCase):
    """tools/sanitizer-environment.sh, sourced from the spaced checkout, under AddressSanitizer."""

    # (what, the program, whether a library named in the suppressions file is linked, passes)
    CASES = [
        ("nothing leaks", NO_LEAK, False, True),
        ("the program leaks", PROGRAM_LEAKS, False, False),
        ("only the suppressed library leaks", LIBRARY_LEAKS, True, True),
    ]

    def setUp(self):
        if shutil.which("gcc") is None:
            self.skipTest("gcc is not installed")

    def build(self, folder, source, env, *arguments):
        (folder / "source.c").write_text(source)
        subprocess.run(["gcc", "-O0", "-g", "-fsanitize=address", *arguments, str(folder / "source.c")],
                       cwd=folder, env=env, check=True, capture_output=True)

    def test_sanitizers_run_with_the_suppressions_file(self):
        for what, program, with_library, passes in self.CASES:
            with self.subTest(what):
                checkout, env = spaced_checkout(self)
                copy(checkout, "tools/sanitizer-environment.sh", "tools/lsan.supp")
                work = checkout / "build-asan"
                work.mkdir()
                link = []
                if with_library:
                    # named as the suppressions file names a library that keeps blocks to the end
                    self.build(work, SUPPRESSED_LIBRARY, env, "-shared", "-fPIC", "-o", "libdbus-1.so")
                    link = ["-L.", "-l:libdbus-1.so", f"-Wl,-rpath,{work}"]
                self.build(work, program, env, "-o", "program", *link)
                run = subprocess.run(
                    ["bash", "-c", 'source "$1" && exec "$2"', "bash",
                     str(checkout / "tools/sanitizer-environment.sh"), str(work / "program")],
                    env=env, capture_output=True, text=True, check=False)
                self.assertNotIn("LSAN_OPTIONS", run.stderr)
                self.assertNotIn("suppressions file", run.stderr)
                if passes:
                    self.assertEqual(run.returncode, 0, run.stderr)
                else:
                    self.assertNotEqual(run.returncode, 0)
                    self.assertIn("detected memory leaks", run.stderr)


class FormatHook(unittest.TestCase):
    """The pre-commit hook of tools/install-hooks.sh, run by git in the spaced checkout: it checks
    what is staged there with tools/format-check.sh."""

    # (what, the staged file's name, its contents, the commit is made)
    CASES = [
        ("laid out as .clang-format says", "good.cpp", "int answer()\n{\n    return 42;\n}\n", True),
        ("not laid out so", "bad.cpp", "int answer()   {return 42;}\n", False),
        ("a shell script shellcheck passes", "good.sh", '#!/bin/sh\necho "$1"\n', True),
        ("a shell script shellcheck fails", "bad.sh", "#!/bin/sh\necho $1\n", False),
    ]
    NEEDED = ("tools/install-hooks.sh", "tools/format-check.sh", "tools/dependencies.sh",
              "tools/apt.sh", ".clang-format")

    def setUp(self):
        check = subprocess.run([str(ROOT / "tools/dependencies.sh"), "--check", "format"],
                               capture_output=True, check=False)
        if check.returncode != 0 or shutil.which("git") is None:
            self.skipTest("the format check's tools or git are not installed")

    def git(self, checkout, env, *arguments, check=True):
        return subprocess.run(["git", *arguments], cwd=checkout, env=env, capture_output=True,
                              text=True, check=check)

    def test_hook_checks_what_is_staged(self):
        for what, name, contents, committed in self.CASES:
            with self.subTest(what):
                checkout, env = spaced_checkout(self)
                env.update(GIT_AUTHOR_NAME="A", GIT_AUTHOR_EMAIL="a@example.org",
                           GIT_COMMITTER_NAME="A", GIT_COMMITTER_EMAIL="a@example.org")
                copy(checkout, *self.NEEDED)
                self.git(checkout, env, "init", "-q")
                self.git(checkout, env, "add", ".")
                self.git(checkout, env, "commit", "-q", "--no-verify", "-m", "scripts")
                install = subprocess.run([str(checkout / "tools/install-hooks.sh")], cwd=checkout,
                                         env=env, capture_output=True, text=True, check=False)
                self.assertEqual(install.returncode, 0, install.stderr)
                (checkout / name).write_text(contents)
                self.git(checkout, env, "add", name)
                commit = self.git(checkout, env, "commit", "-q", "-m", what, check=False)
                self.assertEqual(commit.returncode == 0, committed, commit.stdout + commit.stderr)


if __name__ == "__main__":
    unittest.main()
