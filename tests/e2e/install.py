"""Installs the build into a fresh prefix, as a user would, for the desktop tests to drive.

    install.py <build folder> <prefix>
    install.py --installed <prefix>          (checks an installed prefix, e.g. /usr, as it is)

Checks what makes it a desktop program: the desktop entry (desktop-file-validate) with the
program and the exhibition folder under the prefix, the metainfo (appstreamcli, where it is
installed), the hicolor icons, the manual pages (rendered by man without a warning, where man is
installed) and the photographs.
"""

import os
import re
import shutil
import subprocess
import sys

import catalog
import desktopentry
from appid import APP_ID

ICON_SIZES = (16, 32, 48, 64, 128, 256)
MANUAL_FOLDERS = ("man1", os.path.join("ru", "man1"))
LAYOUT_WARNING = re.compile(r"warning( \[[^]]*\])?: (cannot adjust|can't break|cannot break) line")
NO_HOME_PAGE = "url-homepage-missing"


def fail(message):
    print(f"install.py: {message}", file=sys.stderr)
    sys.exit(1)


def install(build, prefix):
    shutil.rmtree(prefix, ignore_errors=True)
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)


def check_manual_page(path):
    if not shutil.which("man"):
        return
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    rendered = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", path],
                              env=env, capture_output=True, text=True)
    # A long install prefix makes paths that do not fit a line; that is layout, not a fault.
    warnings = [line for line in rendered.stderr.splitlines()
                if line.strip() and not LAYOUT_WARNING.search(line)]
    if rendered.returncode != 0 or warnings:
        fail(f"man -l {path}: exit code {rendered.returncode}\n{rendered.stderr}")
    if "virdelon" not in rendered.stdout:
        fail(f"man -l {path} shows no name:\n{rendered.stdout}")


def check_metainfo(path):
    """Fails on every error and warning of AppStream's validator but one: the project has no
    home page. AppStream 1.0 warns of that, and lets a component without one lower that finding
    (--override=url-homepage-missing=info, a tag older releases do not know)."""
    validated = subprocess.run(["appstreamcli", "validate", "--no-net", path],
                               capture_output=True, text=True)
    findings = [line for line in validated.stdout.splitlines() if line.startswith(("E:", "W:"))]
    others = [line for line in findings if not line.rstrip().endswith(f": {NO_HOME_PAGE}")]
    if validated.returncode != 0 and (others or not findings):
        fail(f"appstreamcli validate {path}: exit code {validated.returncode}\n"
             f"{validated.stdout}{validated.stderr}")


def check(prefix):
    entry = os.path.join(prefix, "share", "applications", APP_ID + ".desktop")
    if shutil.which("desktop-file-validate"):
        subprocess.run(["desktop-file-validate", entry], check=True)
    keys = desktopentry.read(entry)
    expected = {
        "Name": "Вирделон",
        "Path": os.path.join(prefix, "share", "virdelon", "exhibition"),
        "Icon": "virdelon",
    }
    for key, value in expected.items():
        if keys.get(key) != value:
            fail(f"desktop entry {key}={keys.get(key)!r}, expected {value!r}")
    # The program alone, with no arguments, by its path.
    program = os.path.join(prefix, "bin", "virdelon")
    command = desktopentry.exec_arguments(keys.get("Exec", ""))
    if command != [program]:
        fail(f"desktop entry Exec={keys.get('Exec')!r} runs {command}, expected [{program!r}]")
    if not os.access(program, os.X_OK):
        fail(f"{program} is not an installed program")

    metainfo = os.path.join(prefix, "share", "metainfo", APP_ID + ".metainfo.xml")
    if shutil.which("appstreamcli"):
        check_metainfo(metainfo)
    elif not os.path.isfile(metainfo):
        fail(f"no metainfo at {metainfo}")

    for size in ICON_SIZES:
        icon = os.path.join(prefix, "share", "icons", "hicolor", f"{size}x{size}", "apps",
                            "virdelon.png")
        if not os.path.isfile(icon):
            fail(f"no {size}x{size} icon at {icon}")

    # Installed as they are, or compressed by a package build.
    for folder in MANUAL_FOLDERS:
        pages = [os.path.join(prefix, "share", "man", folder, "virdelon.1" + suffix)
                 for suffix in ("", ".gz")]
        found = [page for page in pages if os.path.isfile(page)]
        if not found:
            fail(f"no manual page at {pages[0]}")
        check_manual_page(found[0])

    # The photographs the catalog names, and no other file.
    found = sorted(os.path.relpath(os.path.join(folder, name), keys["Path"]).replace(os.sep, "\\")
                   for folder, _, files in os.walk(keys["Path"]) for name in files)
    expected = catalog.photographs()
    if found != expected:
        missing, extra = sorted(set(expected) - set(found)), sorted(set(found) - set(expected))
        fail(f"photographs under {keys['Path']}: missing {missing}, not in the catalog {extra}")
    print(f"a complete install in {prefix}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        fail("usage: install.py <build folder> <prefix> | install.py --installed <prefix>")
    if sys.argv[1] != "--installed":
        install(sys.argv[1], sys.argv[2])
    check(sys.argv[2])
