"""The real program under the common window managers: a window comes back where it was hidden, in
the state it was hidden in, and every window opens wholly on its screen."""

import unittest

import desktop
import exhibits
import visit

GERMANY = "Автомобили Германии"
FORWARD = next(b for b in exhibits.MAIN_BUTTONS if b.opens == GERMANY)
WIDTH, HEIGHT = exhibits.CLIENT_AREA[2:]
MOVED = (650, 250, WIDTH, HEIGHT)
MAIN_MOVED = (200, 100, WIDTH, HEIGHT)
ROUND_TRIPS = 3

# (screen, scale factor) on which the windows must open wholly on the screen; the client area at
# (450, 150) with its frame fits neither.
SMALL_SCREENS = [((1024, 600, 24), 1), ((1280, 1024, 24), 2)]


class WindowPlacesTest(visit.VisitTestCase):
    """One test of each kind per window manager, made below from WINDOW_MANAGERS."""

    def go(self, d, window, rect, caption, scale=1):
        """Clicks the button at rect of window (in the program's own pixels, `scale` screen
        pixels each) and waits for the window `caption` alone."""
        d.click_centre(window, *(value * scale for value in rect))
        d.wait_visible_windows([caption])
        return d.wait_window(caption)

    def to_germany(self, d, main, scale=1):
        return self.go(d, main, FORWARD.rect, GERMANY, scale)

    def to_main(self, d, germany):
        return self.go(d, germany, exhibits.BACK_BUTTON, exhibits.MAIN)

    def check_round_trips(self, window_manager):
        with desktop.Desktop(window_manager=window_manager) as d:
            run, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            for trip in range(1, ROUND_TRIPS + 1):
                with self.step(f"round trip {trip} to Germany and back"):
                    germany = self.to_germany(d, main)
                    d.wait_geometry(germany, exhibits.CLIENT_AREA)
                    main = self.to_main(d, germany)
                    d.wait_geometry(main, exhibits.CLIENT_AREA)

            with self.step("Germany moved, left and opened again"):
                germany = self.to_germany(d, main)
                d.move(germany, *MOVED[:2])
                d.wait_geometry(germany, MOVED)
                main = self.to_main(d, germany)
                d.wait_geometry(main, exhibits.CLIENT_AREA)
                germany = self.to_germany(d, main)
                d.wait_geometry(germany, MOVED)

            with self.step("Germany maximised, left and opened again"):
                d.maximise(germany)
                desktop.poll(lambda: d.maximised(germany), what="Germany maximised")
                maximised = desktop.poll(
                    lambda: (area := d.client_geometry(germany)).width > WIDTH and area,
                    what="Germany at its maximised size")
                main = self.to_main(d, germany)
                germany = self.to_germany(d, main)
                desktop.poll(lambda: d.maximised(germany), what="Germany maximised again")
                d.wait_geometry(germany, maximised)

            with self.step("Germany un-maximised"):
                d.unmaximise(germany)
                d.wait_geometry(germany, MOVED)

            with self.step("the main window moved, left and shown again"):
                main = self.to_main(d, germany)
                d.move(main, *MAIN_MOVED[:2])
                d.wait_geometry(main, MAIN_MOVED)
                germany = self.to_germany(d, main)
                d.wait_geometry(germany, MOVED)
                main = self.to_main(d, germany)
                d.wait_geometry(main, MAIN_MOVED)
            self.assertTrue(run.running, f"the program ended; log:\n{run.log()}")

    def wait_on_screen(self, d, window, screen):
        """Waits until the window with its frame lies wholly on the screen; returns its frame."""
        width, height = screen[:2]
        last = []

        def inside():
            last[:] = [d.frame_geometry(window)]
            frame = last[0]
            return (frame.x >= 0 and frame.y >= 0 and frame.x + frame.width <= width
                    and frame.y + frame.height <= height)
        try:
            desktop.poll(inside, what="the window wholly on the screen")
        except TimeoutError:
            self.fail(f"{d.window_name(window)!r} with its frame is at {last[0]}, "
                      f"off the {width}x{height} screen")
        return last[0]

    def check_on_screen(self, d, window, screen, scale):
        frame = self.wait_on_screen(d, window, screen)
        if scale == 1:
            # Where only the height is short: moved up just enough, and not to the left.
            client = d.client_geometry(window)
            self.assertEqual((client.x, frame.y + frame.height), (exhibits.CLIENT_AREA[0], screen[1]),
                             f"{d.window_name(window)!r}: client {client}, frame {frame}")

    def check_small_screens(self, window_manager):
        for screen, scale in SMALL_SCREENS:
            with self.subTest(screen=screen[:2], scale=scale), \
                    desktop.Desktop(screen=screen, window_manager=window_manager) as d:
                run = d.start(exhibits.program_path(), cwd=d.make_dir("cwd"),
                              env={"QT_SCALE_FACTOR": str(scale)})
                with self.step("start-up"):
                    main = d.wait_window(exhibits.MAIN)
                self.check_on_screen(d, main, screen, scale)
                with self.step("opening Germany"):
                    germany = self.to_germany(d, main, scale)
                self.check_on_screen(d, germany, screen, scale)
                self.assertTrue(run.running, f"the program ended; log:\n{run.log()}")


def _add_tests(window_manager):
    def skip_unless_installed(test):
        def run(self):
            missing = desktop.missing_window_manager(window_manager)
            if missing:
                self.skipTest(f"not installed: {', '.join(missing)}")
            test(self, window_manager)
        return run

    setattr(WindowPlacesTest, f"test_round_trips_under_{window_manager}",
            skip_unless_installed(WindowPlacesTest.check_round_trips))
    setattr(WindowPlacesTest, f"test_windows_open_on_small_screens_under_{window_manager}",
            skip_unless_installed(WindowPlacesTest.check_small_screens))


for _window_manager in desktop.WINDOW_MANAGERS:
    _add_tests(_window_manager)

if __name__ == "__main__":
    unittest.main()
