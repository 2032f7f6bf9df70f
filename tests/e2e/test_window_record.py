"""What a window shown again holds by the time it asks to be mapped: the maximise atoms it was left
with, and its normal geometry, so that a window manager that reads them then (every one does)
maps it as it was left and keeps the geometry to un-maximise to. Under mapwatch, a window manager
of the tests' own that tells what it was asked to map, in the order the X server told it."""

import json
import unittest

import desktop
import exhibits
import visit

GERMANY = "Автомобили Германии"
FORWARD = next(b for b in exhibits.MAIN_BUTTONS if b.opens == GERMANY)
MOVED = [650, 250, *exhibits.CLIENT_AREA[2:]]
FULLY = ("maximized_vert", "maximized_horz")

# A name, what is done to Germany at MOVED before it is left, and the maximise atoms it must ask
# to be mapped with again. Closed while minimised, the toolkit still takes it for minimised (the
# window manager deleted WM_STATE, as openbox and kwin_x11 do) and maps it as soon as its state
# is set: the atoms and the normal geometry must be on the window before that.
ROWS = [
    ("maximised", [("add", FULLY)], ["horz", "vert"]),
    ("maximised vertically", [("add", ("maximized_vert",))], ["vert"]),
    ("maximised, minimised and closed while minimised", [("add", FULLY), ("minimise",), ("close",)],
     ["horz", "vert"]),
]


class WindowRecordTest(visit.VisitTestCase):

    def setUp(self):
        missing = desktop.missing_window_manager("mapwatch") + desktop.missing_screen_tools()
        if missing:
            self.skipTest(f"not installed: {', '.join(missing)}")

    @staticmethod
    def map_requests(d, caption):
        # Its other lines are python-xlib's reports of requests on windows already destroyed.
        lines = [line for line in d.window_manager_log().splitlines() if line.startswith("{")]
        return [record for record in map(json.loads, lines) if record["name"] == caption]

    def open_germany(self, d, main):
        before = len(self.map_requests(d, GERMANY))
        d.click_centre(main, *FORWARD.rect)
        d.wait_visible_windows([GERMANY])
        desktop.poll(lambda: len(self.map_requests(d, GERMANY)) > before, what="Germany's map request")
        # The first request is what the window manager maps the window as; the toolkit may ask
        # again before that one is carried out.
        return d.wait_window(GERMANY), self.map_requests(d, GERMANY)[before]

    def test_shown_again_as_left(self):
        with desktop.Desktop(window_manager="mapwatch") as d:
            run, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            germany, _ = self.open_germany(d, main)
            for name, actions, maximised in ROWS:
                with self.subTest(state=name), d.kept_on_failure(), self.step(name):
                    d.move(germany, *MOVED[:2])
                    d.wait_geometry(germany, MOVED)
                    closed = False
                    for action, *arguments in actions:
                        if action == "add":
                            d.change_states(germany, "add", *arguments[0])
                            desktop.poll(lambda: d.states(germany) >= set(arguments[0]),
                                         what=f"Germany in {arguments[0]}")
                        elif action == "minimise":
                            d.minimise(germany)
                            desktop.poll(lambda: "hidden" in d.states(germany), what="Germany minimised")
                        elif action == "close":
                            d.close(germany)
                            closed = True
                    if not closed:
                        d.click_centre(germany, *exhibits.BACK_BUTTON)
                    d.wait_visible_windows([exhibits.MAIN])
                    main = d.wait_window(exhibits.MAIN)
                    germany, request = self.open_germany(d, main)
                    self.assertEqual(request, {"name": GERMANY, "maximised": maximised, "state_written_first": True,
                                               "geometry": MOVED})
                    d.change_states(germany, "remove", *FULLY)
                    d.wait_geometry(germany, MOVED)
            self.assertTrue(run.running, f"the program ended; log:\n{run.log()}")


if __name__ == "__main__":
    unittest.main()
