"""The real program on a desktop: how it starts, and moving between the main window and the six others."""

import unittest

import desktop
import exhibits
import visit
from exhibits import BACK_BUTTON, CLIENT_AREA, MAIN, MAIN_BUTTONS


@unittest.skipIf(desktop.missing_tools(), f"not installed: {desktop.missing_tools()}")
class NavigationTest(visit.VisitTestCase):

    def test_each_button_opens_its_window_and_back_returns_to_main(self):
        program = exhibits.program_path()
        with desktop.Desktop() as d:
            # An empty working folder: no photograph can be found, so any attempt to load one
            # while moving between windows would show the failure box and spoil the window set.
            run = d.start(program, cwd=d.make_dir("cwd"))

            with self.step("start-up"):
                main = d.wait_window(MAIN)
                d.wait_visible_windows([MAIN])
                d.wait_geometry(main, CLIENT_AREA)

            # Each step starts from the main window, so the first fault ends the test.
            for button in MAIN_BUTTONS:
                target = button.opens
                with self.step(f"main window button {button.name} {button.text}"):
                    d.click_centre(main, *button.rect)
                    d.wait_visible_windows([target])
                    window = d.wait_window(target)
                    d.wait_geometry(window, CLIENT_AREA)
                with self.step(f"back button of {target!r}"):
                    d.click_centre(window, *BACK_BUTTON)
                    d.wait_visible_windows([MAIN])
                    main = d.wait_window(MAIN)
                    d.wait_geometry(main, CLIENT_AREA)

            self.assertTrue(run.running, "the program ended while moving between windows")
            with self.step("closing the main window by its frame"):
                d.close(main)
                self.assertEqual(run.wait(visit.EXIT_TIMEOUT), 0,
                                 f"exit code after closing the main window; log:\n{run.log()}")


@unittest.skipIf(desktop.missing_tools(), f"not installed: {desktop.missing_tools()}")
class StartTest(visit.VisitTestCase):
    """However it is started, the program opens its main window alone, in its place."""

    # (what, command-line arguments, changes to the environment)
    STARTS = [
        ("the toolkit's own options",
         ["-qwindowtitle", "Foo", "-qwindowgeometry", "300x200+10+10", "-reverse"], {}),
        ("a Wayland session with an X server", [],
         {"QT_QPA_PLATFORM": None, "XDG_SESSION_TYPE": "wayland",
          "WAYLAND_DISPLAY": "virdelon-no-compositor"}),
    ]

    def test_the_main_window_opens_in_its_place(self):
        for what, args, env in self.STARTS:
            with self.subTest(what), desktop.Desktop() as d:
                run, _ = self.start_visit(d, cwd=d.make_dir("cwd"), env=env, args=args)
                self.assertTrue(run.running, f"the program ended; log:\n{run.log()}")

    def test_windows_belong_to_the_desktop_entry(self):
        entry = exhibits.desktop_entry()
        if entry is None:
            self.skipTest("no desktop entry (VIRDELON_DESKTOP_ENTRY)")
        with desktop.Desktop() as d:
            _, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            self.assertEqual(d.window_class(main)[1], entry.get("StartupWMClass"))

if __name__ == "__main__":
    unittest.main()
