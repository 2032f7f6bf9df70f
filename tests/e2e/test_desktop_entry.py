"""One visit to the program exactly as its desktop entry starts it: the entry's Exec, with no
arguments, in the entry's working folder; and once more as a desktop launches it (gio launch,
where GLib's tools are installed). CI runs it against the installed package:

    VIRDELON_DESKTOP_ENTRY=/usr/share/applications/ru.virdelon.Virdelon.desktop \\
        python3 run.py -v test_desktop_entry
"""

import os
import shutil
import unittest

import desktop
import desktopentry
import exhibits
import screen
import visit


@unittest.skipIf(desktop.missing_tools() or screen.missing_tools(),
                 f"not installed: {desktop.missing_tools() + screen.missing_tools()}")
class DesktopEntryTest(visit.VisitTestCase):

    def setUp(self):
        self.entry = exhibits.desktop_entry()
        if self.entry is None:
            self.fail("set VIRDELON_DESKTOP_ENTRY to the installed desktop entry")

    def visit_bmw(self, d, main, exhibition):
        germany = exhibits.CATEGORIES[0]
        brand = germany.brands[0]
        window = self.open_from_main(d, main, germany.caption)
        d.click_centre(window, *brand.rect)
        self.expect(d, window, screen.category_rows(germany, brand.rows, exhibition),
                    f"{germany.caption} after {brand.text}")
        with self.step("no failure box"):
            d.wait_visible_windows([germany.caption])

    def test_a_brand_shows_its_photographs_from_the_entrys_folder(self):
        command = desktopentry.exec_arguments(self.entry["Exec"])
        self.assertTrue(len(command) == 1 and os.path.isabs(command[0]),
                        f"Exec={self.entry['Exec']!r} runs {command}: the program takes no arguments and "
                        "is found by its path")
        exhibition = visit.exhibition_or_fail()
        with desktop.Desktop() as d:
            run, main = self.start_visit(d, cwd=exhibition)
            self.visit_bmw(d, main, exhibition)
            self.assertTrue(run.running, f"the program ended during the visit; log:\n{run.log()}")

    @unittest.skipIf(shutil.which("gio") is None, "not installed: gio (libglib2.0-bin)")
    def test_as_a_desktop_launches_it(self):
        # gio reads Exec and Path itself. Started from a folder without photographs, the program
        # finds them only through the entry's Path. gio's own report of the launch goes to no bus.
        exhibition = visit.exhibition_or_fail()
        with desktop.Desktop() as d:
            launcher = d.start("gio", cwd=d.make_dir("elsewhere"), args=("launch", exhibits.desktop_entry_path()),
                               env={"DBUS_SESSION_BUS_ADDRESS": "disabled:"})
            with self.step("start-up through gio"):
                main = d.wait_window(exhibits.MAIN)
                d.wait_geometry(main, exhibits.CLIENT_AREA)
            self.assertIn(launcher.returncode, (None, 0), f"gio launch failed:\n{launcher.log()}")
            self.visit_bmw(d, main, exhibition)


if __name__ == "__main__":
    unittest.main()
