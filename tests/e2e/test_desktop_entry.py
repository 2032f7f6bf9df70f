"""One visit to the program exactly as its desktop entry starts it: the entry's Exec, with no
arguments, in the entry's working folder. CI runs it against the installed package:

    VIRDELON_DESKTOP_ENTRY=/usr/share/applications/ru.virdelon.Virdelon.desktop \\
        python3 run.py -v test_desktop_entry
"""

import os
import unittest

import desktop
import exhibits
import screen
import visit


@unittest.skipIf(desktop.missing_tools() or screen.missing_tools(),
                 f"not installed: {desktop.missing_tools() + screen.missing_tools()}")
class DesktopEntryTest(visit.VisitTestCase):

    def test_a_brand_shows_its_photographs_from_the_entrys_folder(self):
        entry = exhibits.desktop_entry()
        if entry is None:
            self.fail("set VIRDELON_DESKTOP_ENTRY to the installed desktop entry")
        program = entry["Exec"]
        self.assertTrue(os.path.isabs(program) and " " not in program,
                        f"Exec={program!r}: the program takes no arguments and is found by its path")
        exhibition = visit.exhibition_or_fail()
        germany = exhibits.CATEGORIES[0]
        brand = germany.brands[0]
        with desktop.Desktop() as d:
            run, main = self.start_visit(d, cwd=exhibition)
            window = self.open_from_main(d, main, germany.caption)
            d.click_centre(window, *brand.rect)
            self.expect(d, window, screen.category_rows(germany, brand.rows, exhibition),
                        f"{germany.caption} after {brand.text}")
            with self.step("no failure box"):
                d.wait_visible_windows([germany.caption])
            self.assertTrue(run.running, f"the program ended during the visit; log:\n{run.log()}")
