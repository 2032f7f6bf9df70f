"""tools/dependencies.sh against a stand-in dpkg and apt: python3 test_dependencies.py

The script runs with a PATH of stand-ins only: dpkg-query answers from a table of package
states, apt-get and sudo write down how they were called, and apt-get's update can be made to
find the package lists locked, or to fail otherwise.
"""

import pathlib
import stat
import subprocess
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "tools" / "dependencies.sh"

# dpkg-query -W -f='${Package} ${Status}\n' NAME...: the known names, in the given order; exit
# code 1 and a complaint for any it does not know, as dpkg-query does.
DPKG_QUERY = r"""#!/bin/sh
status=0
shift 2
for name in "$@"; do
    line=$(grep "^$name " "$FAKE/states")
    if [ -n "$line" ]; then echo "$line"; else echo "no packages found matching $name" >&2; status=1; fi
done
exit $status
"""

APT_GET = r"""#!/bin/sh
echo "apt-get $*" >>"$FAKE/calls"
case " $* " in
*" update "*)
    if [ -s "$FAKE/locked" ]; then
        sed -i 1d "$FAKE/locked"
        echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1234 (apt-get)" >&2
        exit 100
    fi
    if [ -e "$FAKE/update-fails" ]; then
        echo "E: The repository does not have a Release file." >&2
        exit 100
    fi ;;
*" install "*)
    # dpkg's lock, held by another package job: only a try that does not wait fails.
    if [ -e "$FAKE/dpkg-locked" ] && [ "${*#*DPkg::Lock::Timeout=0 install }" != "$*" ]; then
        echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 1234 (apt-get)" >&2
        exit 100
    fi
    if [ -e "$FAKE/install-fails" ]; then
        echo "E: Unable to locate package $(echo "$*" | awk '{print $NF}')" >&2
        exit 100
    fi ;;
esac
"""

SUDO = r"""#!/bin/sh
echo "sudo $*" >>"$FAKE/calls"
exec "$@"
"""

SLEEP = r"""#!/bin/sh
echo "sleep $*" >>"$FAKE/calls"
"""


def id_command(uid):
    return f'#!/bin/sh\n[ "$1" = -u ] && echo {uid}\n'


class Dependencies(unittest.TestCase):
    def setUp(self):
        self.fake = pathlib.Path(tempfile.mkdtemp(prefix="dependencies-"))
        self.addCleanup(subprocess.run, ["rm", "-rf", str(self.fake)])
        self.bin = self.fake / "bin"
        self.bin.mkdir()
        for tool in ("bash", "env", "awk", "grep", "sed"):
            real = subprocess.run(["sh", "-c", f"command -v {tool}"], capture_output=True,
                                  text=True, check=True).stdout.strip()
            (self.bin / tool).symlink_to(real)
        self.write_tool("dpkg-query", DPKG_QUERY)
        self.write_tool("apt-get", APT_GET)
        self.write_tool("sleep", SLEEP)
        self.write_tool("id", id_command(0))
        self.states({})

    def write_tool(self, name, text):
        path = self.bin / name
        path.write_text(text)
        path.chmod(path.stat().st_mode | stat.S_IXUSR)

    def states(self, states):
        (self.fake / "states").write_text(
            "".join(f"{name} {state}\n" for name, state in states.items()))

    def run_script(self, *args):
        env = {"PATH": str(self.bin), "FAKE": str(self.fake)}
        return subprocess.run([str(SCRIPT), *args], env=env, capture_output=True, text=True,
                              timeout=60)

    def calls(self):
        path = self.fake / "calls"
        return path.read_text().splitlines() if path.exists() else []

    def installed_by(self, *purposes):
        """The packages the script installs for purposes on a machine that has none."""
        self.states({})
        (self.fake / "calls").unlink(missing_ok=True)
        result = self.run_script(*purposes)
        self.assertEqual(result.returncode, 0, result.stderr)
        install = [c for c in self.calls() if " install " in c]
        self.assertEqual(len(install), 1, self.calls())
        return install[0].split(" --no-install-recommends ")[1].split()

    def test_counts_as_installed_what_dpkg_has_configured(self):
        run = self.installed_by("run")
        cases = [
            ("installed", "install ok installed", False),
            ("held", "hold ok installed", False),
            ("a trigger of it still to run", "install ok triggers-pending", False),
            ("waiting for another package's trigger", "install ok triggers-awaited", False),
            ("marked for removal, still there", "deinstall ok installed", False),
            ("never installed", "unknown ok not-installed", True),
            ("removed, its configuration left", "deinstall ok config-files", True),
            ("unpacked only", "install ok unpacked", True),
            ("its configuration broke off", "install reinstreq half-configured", True),
            ("unknown to dpkg", None, True),
        ]
        for name, state, missing in cases:
            with self.subTest(name):
                states = {package: "install ok installed" for package in run}
                if state is None:
                    del states[run[0]]
                else:
                    states[run[0]] = state
                self.states(states)
                (self.fake / "calls").unlink(missing_ok=True)
                check = self.run_script("--check", "run")
                self.assertEqual(check.returncode, 1 if missing else 0, check.stderr)
                self.assertEqual(self.calls(), [])
                result = self.run_script("run")
                self.assertEqual(result.returncode, 0, result.stderr)
                installs = [c for c in self.calls() if " install " in c]
                if missing:
                    self.assertEqual(result.stdout, f"dependencies: installing {run[0]}\n")
                    self.assertEqual(len(installs), 1, self.calls())
                    self.assertTrue(installs[0].endswith(f" --no-install-recommends {run[0]}"),
                                    installs[0])
                else:
                    self.assertEqual((result.stdout, self.calls()), ("", []))

    def test_names_and_installs_only_the_missing_ones(self):
        run = self.installed_by("run")
        missing = run[1::2]
        self.states({package: "install ok installed" for package in run if package not in missing})
        (self.fake / "calls").unlink(missing_ok=True)
        result = self.run_script("run")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "dependencies: installing " + " ".join(missing) + "\n")
        calls = self.calls()
        self.assertEqual(len(calls), 2, calls)
        self.assertRegex(calls[0], r"^apt-get -o DPkg::Lock::Timeout=\d+ -qq update$")
        self.assertRegex(calls[1], r"^apt-get -o DPkg::Lock::Timeout=\d+ install -y -qq "
                                   r"--no-install-recommends " + " ".join(missing) + "$")

    def test_purposes_build_on_running(self):
        run = set(self.installed_by("run"))
        for purpose in ("test", "fuzz", "package"):
            with self.subTest(purpose):
                own = set(self.installed_by(purpose))
                self.assertLess(run, own)
        everything = self.installed_by()
        self.assertEqual(len(everything), len(set(everything)), "a package named twice")
        self.assertEqual(set(everything), set(self.installed_by("test", "fuzz", "package", "format")))
        self.assertNotEqual(self.run_script("tests").returncode, 0)

    def test_waits_for_the_package_lists(self):
        package = self.installed_by("format")[-1]
        (self.fake / "calls").unlink()
        (self.fake / "locked").write_text("held\nheld\nheld\n")
        result = self.run_script("format")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.count("waiting for another package job"), 1, result.stderr)
        calls = [c.split()[0] + " " + c.split()[-1] for c in self.calls()]
        self.assertEqual(calls, ["apt-get update", "sleep 5"] * 3 +
                         ["apt-get update", "apt-get " + package])

    def test_says_when_it_waits_for_dpkg(self):
        (self.fake / "dpkg-locked").touch()
        result = self.run_script("format")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.count("waiting for another package job"), 1, result.stderr)
        self.assertNotIn("Could not get lock", result.stderr)
        install = [c for c in self.calls() if " install " in c]
        self.assertEqual(len(install), 2, self.calls())
        self.assertIn("DPkg::Lock::Timeout=0 install ", install[0])
        self.assertNotIn("DPkg::Lock::Timeout=0 install ", install[1])

        # Unlocked, it neither waits nor says so; a failure of another kind is told as it is.
        (self.fake / "dpkg-locked").unlink()
        (self.fake / "install-fails").touch()
        result = self.run_script("format")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("Unable to locate package", result.stderr)
        self.assertNotIn("waiting", result.stderr)

    def test_a_failed_update_installs_nothing(self):
        (self.fake / "update-fails").touch()
        result = self.run_script("format")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("Release file", result.stderr)
        self.assertEqual([c for c in self.calls() if " install " in c], [])
        self.assertFalse(any(c.startswith("sleep") for c in self.calls()))

    def test_a_user_installs_through_sudo(self):
        self.write_tool("id", id_command(1000))
        result = self.run_script("format")
        self.assertEqual(result.stdout, "")
        self.assertRegex(result.stderr, "missing .*; install them as root, or install sudo")
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(self.calls(), [])

        self.write_tool("sudo", SUDO)
        result = self.run_script("format")
        self.assertEqual(result.returncode, 0, result.stderr)
        sudo = [c for c in self.calls() if c.startswith("sudo")]
        self.assertEqual(len(sudo), 2, self.calls())
        for call in sudo:
            # sudo drops the environment, so the frontend setting goes on env's command line
            self.assertIn(" env DEBIAN_FRONTEND=noninteractive ", call)


if __name__ == "__main__":
    unittest.main()
