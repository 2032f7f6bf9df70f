"""The release's version and date agree wherever they are written: python3 test_release.py

The version is the project's in CMakeLists.txt; debian/changelog's newest entry and the metainfo's
newest release name it too, and they, with both manual pages, give the release's date.
"""

import email.utils
import pathlib
import re
import shutil
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

ROOT = pathlib.Path(__file__).resolve().parents[2]
MANUAL_PAGES = ("data/man/virdelon.1.in", "data/man/virdelon.ru.1.in")


def read(root, name):
    return (root / name).read_text(encoding="utf-8")


def cmake_version(root):
    match = re.search(r"^project\(\w+\s+VERSION\s+([0-9.]+)", read(root, "CMakeLists.txt"),
                      re.MULTILINE)
    return match and match.group(1)


# The entry tools/package.sh writes into the copy it builds, naming the Debian release the package
# is built for: the release itself is the entry below it.
RELEASE_BUILD = re.compile(r"~deb\d+$")


def changelog_release(root):
    """(upstream version, date) of the newest entry of a release: no epoch, no Debian revision,
    and not the entry of a build for one Debian release."""
    text = read(root, "debian/changelog")
    for entry in re.split(r"\n(?=\S)", text):
        version = re.match(r"\S+ \(([^)]+)\)", entry)
        trailer = re.search(r"^ -- .+?>  (.+)$", entry, re.MULTILINE)
        if not version or not trailer:
            return None, None
        if RELEASE_BUILD.search(version.group(1)):
            continue
        upstream = re.sub(r"^\d+:", "", version.group(1)).rsplit("-", 1)[0]
        date = email.utils.parsedate_to_datetime(trailer.group(1)).date().isoformat()
        return upstream, date
    return None, None


def metainfo_name(root):
    """The program's one metainfo file, named by its app id."""
    return str(next((root / "data").glob("*.metainfo.xml")).relative_to(root))


def metainfo_release(root):
    """(version, date) of the newest release, which AppStream lists first."""
    release = ElementTree.fromstring(read(root, metainfo_name(root))).find("releases/release")
    if release is None:
        return None, None
    return release.get("version"), release.get("date")


def manual_page_date(root, name):
    match = re.match(r'\.TH \S+ \S+ (\S+)', read(root, name))
    return match and match.group(1)


def disagreements(root):
    """What differs from CMakeLists.txt's version and the changelog's date, file by file."""
    version = cmake_version(root)
    changelog_version, date = changelog_release(root)
    metainfo_version, metainfo_date = metainfo_release(root)
    metainfo = metainfo_name(root)
    found = {
        ("debian/changelog", "version"): changelog_version,
        (metainfo, "version"): metainfo_version,
        (metainfo, "date"): metainfo_date,
    }
    found.update({(name, "date"): manual_page_date(root, name) for name in MANUAL_PAGES})
    problems = [] if version else ["CMakeLists.txt: no project VERSION"]
    if not date:
        problems.append("debian/changelog: no dated entry")
    for (name, what), value in found.items():
        expected = version if what == "version" else date
        if value != expected:
            problems.append(f"{name}: {what} {value!r}, expected {expected!r}")
    return problems


# A release as the five files state it.
FIXTURE = {
    "CMakeLists.txt": "project(virdelon VERSION 2.3.4 LANGUAGES C CXX)\n",
    "debian/changelog":
        "virdelon (2.3.4) unstable; urgency=medium\n\n  * A release.\n\n"
        " -- Someone <someone@example.invalid>  Tue, 05 Mar 2030 12:00:00 +0000\n\n"
        "virdelon (2.3.3) unstable; urgency=medium\n\n  * The one before.\n\n"
        " -- Someone <someone@example.invalid>  Tue, 01 Jan 2030 12:00:00 +0000\n",
    "data/x.metainfo.xml":
        '<component><releases><release version="2.3.4" date="2030-03-05"/>'
        '<release version="2.3.3" date="2030-01-01"/></releases></component>\n',
    MANUAL_PAGES[0]: '.TH VIRDELON 1 2030-03-05 "virdelon @VIRDELON_VERSION@" "User Commands"\n',
    MANUAL_PAGES[1]: '.TH VIRDELON 1 2030-03-05 "virdelon @VIRDELON_VERSION@" "Команды"\n',
}


class Release(unittest.TestCase):
    def setUp(self):
        self.base = pathlib.Path(tempfile.mkdtemp(prefix="virdelon-release-"))
        self.addCleanup(shutil.rmtree, self.base)

    def fixture(self, name, text):
        root = self.base / name
        for path, content in text.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(content, encoding="utf-8")
        return root

    def test_the_tree_agrees_with_itself(self):
        self.assertEqual(disagreements(ROOT), [])

    def test_the_fixture_agrees_with_itself(self):
        self.assertEqual(disagreements(self.fixture("agrees", FIXTURE)), [])

    # (file, text in it, replaced by, what the check says)
    CHANGES = [
        ("CMakeLists.txt", "VERSION 2.3.4", "VERSION 2.4.0",
         "debian/changelog: version '2.3.4', expected '2.4.0'"),
        ("debian/changelog", "(2.3.4)", "(2.3.5)",
         "debian/changelog: version '2.3.5', expected '2.3.4'"),
        ("debian/changelog", "(2.3.4)", "(1:2.3.4-2)", None),
        ("debian/changelog", "virdelon (2.3.4)",
         "virdelon (2.3.4~deb13) trixie; urgency=medium\n\n  * Built for Debian 13.\n\n"
         " -- Someone <someone@example.invalid>  Mon, 21 Dec 2026 12:00:00 +0000\n\n"
         "virdelon (2.3.4)", None),
        ("debian/changelog", "Tue, 05 Mar 2030 12:00:00 +0000", "Tue, 05 Mar 2030 23:30:00 -0500",
         None),
        ("debian/changelog", "Tue, 05 Mar", "Wed, 06 Mar",
         f"{MANUAL_PAGES[0]}: date '2030-03-05', expected '2030-03-06'"),
        ("data/x.metainfo.xml", 'version="2.3.4"', 'version="2.4.0"',
         "data/x.metainfo.xml: version '2.4.0', expected '2.3.4'"),
        ("data/x.metainfo.xml", 'date="2030-03-05"', 'date="2030-03-04"',
         "data/x.metainfo.xml: date '2030-03-04', expected '2030-03-05'"),
        (MANUAL_PAGES[1], "2030-03-05", "2030-01-01",
         f"{MANUAL_PAGES[1]}: date '2030-01-01', expected '2030-03-05'"),
    ]

    def test_a_file_that_disagrees_is_named(self):
        for index, (name, old, new, said) in enumerate(self.CHANGES):
            with self.subTest(f"{name}: {old} -> {new}"):
                text = dict(FIXTURE, **{name: FIXTURE[name].replace(old, new, 1)})
                problems = disagreements(self.fixture(str(index), text))
                if said is None:  # the same release, written another way
                    self.assertEqual(problems, [])
                else:
                    self.assertIn(said, problems)


if __name__ == "__main__":
    unittest.main()
