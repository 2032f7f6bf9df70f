"""What a desktop test leaves of the machine: the user's HOME as it was, whichever window
manager, bus or program it starts; and no process of the program's behind once it has ended,
started without a session bus as it may be."""

import os
import shutil
import tempfile
import unittest
import uuid

import desktop
import exhibits
import screen
import visit

# Where programs write when nothing tells them otherwise: under HOME.
_BASE_FOLDERS = ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                 "XDG_RUNTIME_DIR")


def _processes_carrying(variable, value):
    """(pid, command line) of every process whose environment has variable=value."""
    wanted = f"{variable}={value}".encode()
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                found.append((int(pid), f.read().replace(b"\0", b" ").decode(errors="replace").strip()))
        except OSError:  # ended meanwhile, or not ours to read
            continue
    return found


def _restore(variables):
    for key, value in variables.items():
        if value is None:
            os.environ.pop(key, None)
        else:
            os.environ[key] = value


@unittest.skipIf(desktop.missing_tools() or screen.missing_tools(),
                 f"not installed: {desktop.missing_tools() + screen.missing_tools()}")
class PrivateSessionTest(visit.VisitTestCase):
    maxDiff = None

    def visit_bmw(self, d, env=None):
        exhibition = visit.exhibition_or_fail()
        germany = exhibits.CATEGORIES[0]
        brand = germany.brands[0]
        run, main = self.start_visit(d, cwd=exhibition, env=env)
        window = self.open_from_main(d, main, germany.caption)
        d.click_centre(window, *brand.rect)
        self.expect(d, window, screen.category_rows(germany, brand.rows, exhibition),
                    f"{germany.caption} after {brand.text}")
        return run, self.back_to_main(d, window)

    def test_the_users_home_stays_as_it_was(self):
        # A HOME of a user who sets no XDG folders: everything would go under it.
        home = tempfile.mkdtemp(prefix="home-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        saved = {key: os.environ.pop(key, None) for key in ("HOME",) + _BASE_FOLDERS}
        self.addCleanup(_restore, saved)
        os.environ["HOME"] = home

        for manager in desktop.WINDOW_MANAGERS:
            with self.subTest(window_manager=manager):
                missing = desktop.missing_window_manager(manager)
                if missing:
                    self.skipTest(f"not installed: {', '.join(missing)}")
                self.visit_under(manager)
        left = sorted(os.path.relpath(os.path.join(root, name), home)
                      for root, folders, files in os.walk(home) for name in folders + files)
        self.assertEqual(left, [], f"written into HOME ({home})")

    def visit_under(self, manager):
        with desktop.Desktop(window_manager=manager) as d:
            if manager != "openbox":
                # What the other window managers and their buses write is written by then.
                _, main = self.start_visit(d, cwd=d.make_dir("cwd"))
                self.back_to_main(d, self.open_from_main(d, main, exhibits.MOTORCYCLES))
                return
            env = None if desktop.missing_accessibility_tools() else d.start_accessibility_bus()
            self.visit_bmw(d, env)

    def test_started_without_a_session_bus_it_leaves_no_process_behind(self):
        # Whatever the program starts inherits its environment, and so this mark.
        mark = uuid.uuid4().hex
        with desktop.Desktop() as d:
            run, main = self.visit_bmw(d, env={"VIRDELON_E2E_RUN": mark, "DBUS_SESSION_BUS_ADDRESS": None})
            d.close(main)
            with self.step("the end of the run"):
                self.assertEqual(run.wait(), 0, run.log())
            self.assertEqual(_processes_carrying("VIRDELON_E2E_RUN", mark), [],
                             "left running after the program ended")


if __name__ == "__main__":
    unittest.main()
