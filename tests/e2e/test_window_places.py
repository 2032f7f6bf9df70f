"""The real program under the common window managers: a window comes back where it was hidden, in
the state it was hidden in, and every window opens wholly on its screen."""

import os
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
RESIZED = (400, 200, 700, 560)
CYCLES = 5
# One monitor, and where on the right-hand one of two the windows are dragged.
SINGLE = (1280, 1024, 24)
ON_RIGHT = (1750, 250)
PANEL = 40

# Where the visitor drags Germany after un-maximising it, and the maximise atoms the program
# gives back.
DRAGGED = (200, 100, WIDTH, HEIGHT)
MAXIMISE_STATES = {"maximized_vert", "maximized_horz"}
FULLY = ("maximized_vert", "maximized_horz")

# Every state the window managers offer a visitor, as one row each: its name, what the visitor
# does to Germany (left at MOVED) to put it there, the maximise atoms it is left with, and the
# window managers that have it (None: all). Germany is then left through its back button (closed
# by its frame, for a window closed while minimised), opened again, expected in that state and
# as large, un-maximised, expected at MOVED, and dragged by the visitor, where it must stay.
STATE_ROWS = [
    ("maximised", [("add", FULLY)], set(FULLY), None),
    ("maximised vertically", [("add", ("maximized_vert",))], {"maximized_vert"}, None),
    ("maximised vertically, then fully", [("add", ("maximized_vert",)), ("add", FULLY)], set(FULLY), None),
    ("maximised horizontally", [("add", ("maximized_horz",))], {"maximized_horz"}, None),
    # A tile to the left half is a vertical maximise there, which EWMH has no other state for;
    # elsewhere a tile is only a geometry, which comes back as any place does.
    ("tiled left", [("key", "super+Left")], {"maximized_vert"}, ("mutter", "metacity")),
    ("maximised, minimised and closed while minimised", [("add", FULLY), ("minimise",), ("close",)],
     set(FULLY), None),
]

# Window managers that take a request to maximise a window maximised one way for an un-maximise
# (of one direction or both alike): a visitor there maximises it fully by asking twice.
MAXIMISE_TOGGLES = {"xfwm4"}

# (screen, scale factor) on which the windows must open wholly on the screen; the client area at
# (450, 150) with its frame fits neither.
SMALL_SCREENS = [((1024, 600, 24), 1), ((1280, 1024, 24), 2)]


class WindowPlacesTest(visit.VisitTestCase):
    """One test of each kind per window manager, made below from WINDOW_MANAGERS."""

    def go(self, d, window, rect, caption, scale=1):
        """Clicks the button at rect of window (in the program's own pixels, `scale` screen
        pixels each) and waits for the window `caption` alone."""
        # mutter 48 loses a click that comes while it is still taking in a window just shown
        # (the press reaches neither the window nor its frame), though it reports the window
        # active and in place.
        self.wait_still(d, window)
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

            with self.step("Germany, never moved, maximised vertically, left, opened again, un-maximised"):
                germany = self.to_germany(d, main)
                d.wait_geometry(germany, exhibits.CLIENT_AREA)
                d.change_states(germany, "add", "maximized_vert")
                tall = self.wait_stretched(d, germany, exhibits.CLIENT_AREA, {"maximized_vert"})
                main = self.to_main(d, germany)
                germany = self.to_germany(d, main)
                desktop.poll(lambda: ("maximized_vert" in d.states(germany)
                                      and d.client_geometry(germany) == tall),
                             what=f"Germany maximised vertically again at {tall}")
                d.change_states(germany, "remove", *FULLY)
                self.wait_normal(d, germany, exhibits.CLIENT_AREA)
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
                maximised = self.wait_stretched(d, germany, MOVED, set(FULLY))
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

    def check_states(self, window_manager):
        """Every row of STATE_ROWS that the window manager has, in turn, on one desktop."""
        with desktop.Desktop(window_manager=window_manager) as d:
            run, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            germany = self.to_germany(d, main)
            d.move(germany, *MOVED[:2])
            d.wait_geometry(germany, MOVED)
            for name, actions, left_in, window_managers in STATE_ROWS:
                if window_managers and window_manager not in window_managers:
                    continue
                with self.subTest(state=name), d.kept_on_failure(), \
                        self.step(f"Germany {name}, left, opened again, un-maximised"):
                    germany = self.check_state(d, germany, actions, left_in,
                                               toggles=window_manager in MAXIMISE_TOGGLES)
            self.assertTrue(run.running, f"the program ended; log:\n{run.log()}")

    def check_state(self, d, germany, actions, left_in, toggles):
        """One row of STATE_ROWS, from Germany at MOVED; returns Germany again, back at MOVED."""
        self.wait_still(d, germany)

        def maximise_states():
            return d.states(germany) & MAXIMISE_STATES

        closed = False
        left = None
        wanted = set()

        def settled_in(states, at_left=False):
            # The window manager may pass through other geometries on the way; a tile to the left
            # half has its frame at the left of the work area, a few pixels at most off it.
            def there():
                area = d.client_geometry(germany)
                work_left = (d.work_area() or desktop.Geometry(0, 0, *d.screen[:2])).x
                return (maximise_states() == states and area != MOVED
                        and (not at_left or area.x - work_left <= 10))
            desktop.poll(there, what=f"Germany in {sorted(states)}" + (" at the left" if at_left else ""))
            self.wait_still(d, germany)
            self.assertEqual(maximise_states(), states)
            return d.client_geometry(germany)
        for action, *arguments in actions:
            if action == "add":
                if toggles and wanted:
                    d.change_states(germany, "add", *arguments[0])
                    self.wait_normal(d, germany, MOVED)
                    wanted = set()
                d.change_states(germany, "add", *arguments[0])
                wanted |= set(arguments[0])
                left = settled_in(wanted)
            elif action == "key":
                d.key(germany, arguments[0])
                left = settled_in(left_in, at_left=True)
            elif action == "minimise":
                d.minimise(germany)
                desktop.poll(lambda: "hidden" in d.states(germany), what="Germany minimised")
            elif action == "close":
                d.close(germany)
                closed = True
        if closed:
            main = d.wait_window(exhibits.MAIN)
            d.wait_visible_windows([exhibits.MAIN])
        else:
            main = self.to_main(d, germany)
        germany = self.to_germany(d, main)
        last = []

        def as_left():
            last[:] = [maximise_states(), d.client_geometry(germany)]
            return last == [left_in, left]
        try:
            desktop.poll(as_left, what=f"Germany back in {sorted(left_in)} at {left}")
        except TimeoutError:
            self.fail(f"Germany came back in {sorted(last[0])} at {last[1]}, left in {sorted(left_in)} at {left}")
        d.change_states(germany, "remove", *FULLY)
        self.wait_normal(d, germany, MOVED)
        # The visitor's own move after the un-maximise stays where the visitor put it.
        d.move(germany, *DRAGGED[:2])
        self.wait_normal(d, germany, DRAGGED)
        self.wait_still(d, germany)
        self.assertEqual((maximise_states(), d.client_geometry(germany)), (set(), desktop.Geometry(*DRAGGED)))
        d.move(germany, *MOVED[:2])
        self.wait_normal(d, germany, MOVED)
        return germany

    def wait_normal(self, d, window, expected):
        """Waits until the window is in the normal state with its client area at `expected`."""
        last = []

        def normal():
            last[:] = [d.states(window) & MAXIMISE_STATES, d.client_geometry(window)]
            return last == [set(), desktop.Geometry(*expected)]
        try:
            desktop.poll(normal, what=f"{d.window_name(window)!r} normal at {expected}")
        except TimeoutError:
            self.fail(f"{d.window_name(window)!r} in {sorted(last[0])} at {last[1]}, wanted normal at {expected}")

    def visit_maximised(self, d, window, main_window):
        """Maximises `window`, leaves it, opens it again and un-maximises it: it must come back
        maximised, as large as it was, and un-maximise to where it was. Returns the window again
        and the main window, and the maximised client area."""
        # Maximised once it has stayed where it was left, as a visitor does: the program takes
        # the geometry a window had before it was maximised once that has stopped changing.
        self.wait_still(d, window)
        left = d.client_geometry(window)
        d.maximise(window)
        maximised = self.wait_stretched(d, window, left, set(FULLY))
        caption = d.window_name(window)
        if main_window:
            germany = self.to_germany(d, window)
            window = self.to_main(d, germany)
        else:
            main = self.to_main(d, window)
            window = self.to_germany(d, main)
        desktop.poll(lambda: d.maximised(window), what=f"{caption} maximised again")
        d.wait_geometry(window, maximised)
        d.unmaximise(window)
        d.wait_geometry(window, left)
        return window, maximised

    def check_sequences(self, window_manager):
        """A visitor who stays a while: windows moved and resized by the window manager,
        maximised, minimised and visited again and again."""
        with desktop.Desktop(window_manager=window_manager) as d:
            run, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            with self.step("Germany opened, moved and resized by the window manager"):
                germany = self.to_germany(d, main)
                d.wait_geometry(germany, exhibits.CLIENT_AREA)
                d.move(germany, *RESIZED[:2])
                d.wait_geometry(germany, (*RESIZED[:2], WIDTH, HEIGHT))
                d.resize(germany, *RESIZED[2:])
                germany_left = d.wait_geometry(germany, RESIZED)
            for cycle in range(1, CYCLES + 1):
                with self.step(f"cycle {cycle}: Germany maximised, left, opened again and un-maximised"):
                    germany, maximised = self.visit_maximised(d, germany, main_window=False)
                    d.wait_geometry(germany, germany_left)
                if cycle % 2 == 0:
                    with self.step(f"cycle {cycle}: Germany minimised and brought back"):
                        d.minimise(germany)
                        d.activate(germany)
                        d.wait_geometry(germany, germany_left)
                if cycle == 3:
                    with self.step(f"cycle {cycle}: the main window maximised, left and un-maximised"):
                        main = self.to_main(d, germany)
                        d.wait_geometry(main, exhibits.CLIENT_AREA)
                        main, _ = self.visit_maximised(d, main, main_window=True)
                        germany = self.to_germany(d, main)
                        d.wait_geometry(germany, germany_left)
            with self.step("Germany tiled into the corner, maximised, left, opened again and un-maximised"):
                # Where the maximised client area begins; xfwm4 keeps the frame's border on the
                # screen, a few pixels off it.
                d.move(germany, maximised.x, maximised.y)
                corner = desktop.poll(
                    lambda: (area := d.client_geometry(germany))[:2] != germany_left[:2] and area,
                    what="Germany moved into the corner")
                self.assertTrue(0 <= corner.x - maximised.x <= 8 and 0 <= corner.y - maximised.y <= 8,
                                f"Germany at {corner}, maximised at {maximised}")
                germany, _ = self.visit_maximised(d, germany, main_window=False)
                d.wait_geometry(germany, corner)
                main = self.to_main(d, germany)
                d.wait_geometry(main, exhibits.CLIENT_AREA)
            self.assertTrue(run.running, f"the program ended; log:\n{run.log()}")

    def check_monitor_unplugged(self, window_manager):
        """Both windows left on the right-hand monitor, which is unplugged while the main window
        is hidden: it comes back wholly on the monitor left, moved no further than needed."""
        with desktop.Desktop(screen=(2 * SINGLE[0], SINGLE[1], 24), window_manager=window_manager) as d:
            d.set_monitors([("left", 0, 0, *SINGLE[:2]), ("right", SINGLE[0], 0, *SINGLE[:2])])
            run, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            with self.step("both windows moved to the right-hand monitor"):
                d.move(main, *ON_RIGHT)
                d.wait_geometry(main, (*ON_RIGHT, WIDTH, HEIGHT))
                germany = self.to_germany(d, main)
                d.move(germany, *ON_RIGHT)
                d.wait_geometry(germany, (*ON_RIGHT, WIDTH, HEIGHT))
            with self.step("the right-hand monitor unplugged, Germany closed by its frame"):
                d.remove_monitor("right")
                d.resize_screen(*SINGLE[:2])
                d.close(germany)
                main = d.wait_window(exhibits.MAIN)
                frame = self.wait_on_screen(d, main, SINGLE)
                self.assertEqual((frame.x + frame.width, d.client_geometry(main).y), (SINGLE[0], ON_RIGHT[1]))
            with self.step("Germany opened again"):
                germany = self.to_germany(d, main)
                self.wait_on_screen(d, germany, SINGLE)
            self.assertTrue(run.running, f"the program ended; log:\n{run.log()}")

    def check_screen_shrunk(self, window_manager):
        """The screen made smaller while windows are hidden: each comes back wholly on it, moved
        up just enough."""
        small = (1024, 600, 24)
        with desktop.Desktop(window_manager=window_manager) as d:
            run, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            germany = self.to_germany(d, main)
            main = self.to_main(d, germany)
            with self.step("the screen shrunk while Germany is hidden"):
                d.resize_screen(*small[:2])
                self.wait_still(d, main)
                germany = self.to_germany(d, main)
                self.check_on_screen(d, germany, small, 1)
            with self.step("the main window, on screen as it shrank, shown again"):
                # The window manager may have moved it onto the screen itself.
                main = self.to_main(d, germany)
                self.wait_on_screen(d, main, small)
            self.assertTrue(run.running, f"the program ended; log:\n{run.log()}")

    def check_scale_move(self, window_manager):
        """A window dragged between monitors of different scale keeps its client area of
        500 x 480 in the program's own pixels."""
        with desktop.Desktop(screen=(2 * SINGLE[0], SINGLE[1], 24), window_manager=window_manager) as d:
            d.set_monitors([("L", 0, 0, *SINGLE[:2]), ("R", SINGLE[0], 0, *SINGLE[:2])])
            run, main = self.start_visit(d, cwd=d.make_dir("cwd"), env={"QT_SCREEN_SCALE_FACTORS": "L=1;R=1.5"})
            scaled = (WIDTH * 3 // 2, HEIGHT * 3 // 2)

            def wait_client(window, place, size):
                # The program's own pixels are 1.5 screen pixels on the right-hand monitor: its
                # place may be rounded by one screen pixel.
                def there():
                    area = d.client_geometry(window)
                    return ((area.width, area.height) == size and abs(area.x - place[0]) <= 1
                            and abs(area.y - place[1]) <= 1 and area)
                return desktop.poll(there, what=f"client area {size} at about {place}")

            with self.step("the main window dragged onto the monitor of scale 1.5"):
                d.move(main, *ON_RIGHT)
                wait_client(main, ON_RIGHT, scaled)
            with self.step("Germany opened and left: the main window as large"):
                germany = self.to_germany(d, main, scale=1.5)
                d.wait_geometry(germany, exhibits.CLIENT_AREA)
                main = self.to_main(d, germany)
                wait_client(main, ON_RIGHT, scaled)
            with self.step("the main window dragged back"):
                d.move(main, *MAIN_MOVED[:2])
                d.wait_geometry(main, MAIN_MOVED)
            self.assertTrue(run.running, f"the program ended; log:\n{run.log()}")

    def check_panel(self, window_manager):
        """A desktop with panels: windows open on the work area, and come back onto it when a
        panel was added while they were hidden."""
        small = (1024, 600, 24)
        with desktop.Desktop(screen=small, window_manager=window_manager) as d:
            area = d.add_panel("bottom", PANEL)
            run = d.start(exhibits.program_path(), cwd=d.make_dir("cwd"))
            with self.step("start-up"):
                main = d.wait_window(exhibits.MAIN)
            with self.step("opening above the panel"):
                frame = self.wait_on_screen(d, main, small, area)
                self.assertEqual(frame.y + frame.height, area.y + area.height)
                germany = self.to_germany(d, main)
                self.wait_on_screen(d, germany, small, area)
            with self.step("a panel added at the top while Germany, moved to the top, is hidden"):
                # Its title bar wholly on the screen (none is taller than 42 pixels), partly
                # where the panel comes.
                d.move(germany, exhibits.CLIENT_AREA[0], PANEL + 5)
                d.wait_geometry(germany, (exhibits.CLIENT_AREA[0], PANEL + 5, WIDTH, HEIGHT))
                main = self.to_main(d, germany)
                area = d.add_panel("top", PANEL)
                self.wait_still(d, main)
                germany = self.to_germany(d, main)
                frame = self.wait_on_screen(d, germany, small, area)
                self.assertEqual(frame.y, area.y)
            self.assertTrue(run.running, f"the program ended; log:\n{run.log()}")

    def wait_stretched(self, d, window, before, states):
        """Waits until the window manager shows the window, which had the client area `before`,
        maximised in `states` (a set of MAXIMISE_STATES) by state, size and place, and keeps it
        still there; returns its client area then. openbox gives a window the larger size at its
        old place first. The frame goes to the work area's edge, a few pixels at most off it."""
        def there():
            area, frame = d.client_geometry(window), d.frame_geometry(window)
            work = d.work_area() or desktop.Geometry(0, 0, *d.screen[:2])
            wide = "maximized_horz" not in states or (area.width > before[2]
                                                      and abs(frame.x - work.x) <= 10)
            tall = "maximized_vert" not in states or (area.height > before[3]
                                                      and abs(frame.y - work.y) <= 10)
            return d.states(window) & MAXIMISE_STATES == states and wide and tall
        desktop.poll(there, what=f"{d.window_name(window)!r} maximised in {sorted(states)} "
                                 "at the work area's edge")
        self.wait_still(d, window)
        return d.client_geometry(window)

    def wait_still(self, d, window, looks=10):
        """Waits until the window's frame has stayed where it is over `looks` looks in a row: a
        window manager moves a window it shows after the screen changed in its own time, and a
        click aimed at the window before that lands on what comes under the pointer instead."""
        seen = []

        def still():
            seen.append(d.frame_geometry(window))
            return len(seen) >= looks and all(frame == seen[-1] for frame in seen[-looks:])
        desktop.poll(still, what=f"{d.window_name(window)!r} staying where it is")

    def wait_on_screen(self, d, window, screen, area=None):
        """Waits until the window with its frame lies wholly on the screen (on `area` of it where
        given: the work area without panels); returns its frame."""
        x, y, width, height = area or (0, 0, *screen[:2])
        last = []

        def inside():
            last[:] = [d.frame_geometry(window)]
            frame = last[0]
            return (frame.x >= x and frame.y >= y and frame.x + frame.width <= x + width
                    and frame.y + frame.height <= y + height)
        try:
            desktop.poll(inside, what="the window wholly on the screen")
        except TimeoutError:
            self.fail(f"{d.window_name(window)!r} with its frame is at {last[0]}, "
                      f"off {(x, y, width, height)}")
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
    def skip_unless_installed(test, missing_too=lambda: []):
        def run(self):
            missing = desktop.missing_window_manager(window_manager) + missing_too()
            if missing:
                self.skipTest(f"not installed: {', '.join(missing)}")
            test(self, window_manager)
        return run

    setattr(WindowPlacesTest, f"test_round_trips_under_{window_manager}",
            skip_unless_installed(WindowPlacesTest.check_round_trips))
    setattr(WindowPlacesTest, f"test_windows_open_on_small_screens_under_{window_manager}",
            skip_unless_installed(WindowPlacesTest.check_small_screens))
    setattr(WindowPlacesTest, f"test_states_under_{window_manager}",
            skip_unless_installed(WindowPlacesTest.check_states))
    setattr(WindowPlacesTest, f"test_sequences_under_{window_manager}",
            skip_unless_installed(WindowPlacesTest.check_sequences))
    # Monitors split, unplugged and resized through xrandr, and a panel put up by an X11 client,
    # where the window manager has them.
    kinds = (("monitor_unplugged", "screen_shrunk", "scale_move") if desktop.changes_monitors(window_manager) else ()) \
        + (("panel",) if desktop.takes_x11_panels(window_manager) else ())
    for kind in kinds:
        setattr(WindowPlacesTest, f"test_{kind}_under_{window_manager}",
                skip_unless_installed(getattr(WindowPlacesTest, f"check_{kind}"), desktop.missing_screen_tools))


# One window manager where VIRDELON_WINDOW_MANAGER names it (so that each may be a test of its
# own), otherwise every one.
_SELECTED = os.environ.get("VIRDELON_WINDOW_MANAGER")
if _SELECTED and _SELECTED not in desktop.WINDOW_MANAGERS:
    raise SystemExit(f"VIRDELON_WINDOW_MANAGER={_SELECTED}: not one of {', '.join(desktop.WINDOW_MANAGERS)}")
for _window_manager in [_SELECTED] if _SELECTED else desktop.WINDOW_MANAGERS:
    _add_tests(_window_manager)

if __name__ == "__main__":
    unittest.main()
