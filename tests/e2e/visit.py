"""What the desktop test modules share: a visitor's moves and the checks of what a window shows."""

import contextlib
import os
import unittest

import desktop
import exhibits
import screen

EXIT_TIMEOUT = 10.0
# A brand choice decodes up to four photographs of up to 2048x1365 pixels before anything shows.
SHOW_TIMEOUT = 8.0


class VisitTestCase(unittest.TestCase):

    @contextlib.contextmanager
    def step(self, name):
        """Turns a wait that ran out into a failure that names the step."""
        try:
            yield
        except TimeoutError as error:
            self.fail(f"{name}: {error}")

    def start_visit(self, d, cwd, env=None, args=()):
        """Starts the program in cwd and waits for its main window alone, in its place."""
        run = d.start(exhibits.program_path(), cwd=cwd, args=args, env=env)
        try:
            with self.step("start-up"):
                main = d.wait_window(exhibits.MAIN)
                d.wait_visible_windows([exhibits.MAIN])
                d.wait_geometry(main, exhibits.CLIENT_AREA)
        except BaseException:
            run.stop()  # a start that failed leaves no window behind for the next one
            raise
        return run, main

    def open_from_main(self, d, main, caption):
        """Clicks the main window's button for the window with this caption; returns its id."""
        button = next(b for b in exhibits.MAIN_BUTTONS if b.opens == caption)
        with self.step(f"main window button {button.name}"):
            d.click_centre(main, *button.rect)
            d.wait_visible_windows([caption])
            window = d.wait_window(caption)
            d.wait_geometry(window, exhibits.CLIENT_AREA)
        return window

    def back_to_main(self, d, window):
        with self.step(f"back button of {d.window_name(window)!r}"):
            d.click_centre(window, *exhibits.BACK_BUTTON)
            d.wait_visible_windows([exhibits.MAIN])
            return d.wait_window(exhibits.MAIN)

    def view(self, d, window):
        return screen.ClientView(d.screenshot(), d.client_geometry(window))

    def expect(self, d, window, expectation, name, timeout=SHOW_TIMEOUT):
        """Waits until the window shows what `expectation` describes; fails naming what it shows
        otherwise, with a screenshot kept as `name`.png. Returns the view that matched."""
        last = {}

        def matches():
            view = self.view(d, window)
            last["view"], last["problems"] = view, expectation.problems(view)
            return view if not last["problems"] else None
        try:
            return desktop.poll(matches, timeout, what=name)
        except TimeoutError:
            pass
        path = d.keep(file_name(name), last["view"].shot)
        self.fail(f"{name}: after {timeout:g} s the window still shows otherwise "
                  f"(screenshot {path}):\n  " + "\n  ".join(last["problems"]))

    def settled(self, d, window, timeout=desktop.DEFAULT_TIMEOUT):
        """The client area, as a picture of its own, once two screenshots in a row agree."""
        previous = []

        def still():
            shot = d.screenshot().crop(*d.client_geometry(window))
            same = previous and previous[-1] == shot
            previous[:] = [shot]
            return shot if same else None
        return desktop.poll(still, timeout, what="the window to stop changing")


def file_name(name):
    """A name for an artifact file made of a step's name."""
    return "".join(c if c.isalnum() or c in "-_" else "_" for c in name)[:80]


def exhibition_or_fail():
    """The exhibition folder; the tests that use it are wrong without its photographs."""
    path = exhibits.exhibition_path()
    missing = [e.photograph for _, b in exhibits.all_brands() for e in b.rows
               if e and not os.path.isfile(exhibits.photograph_file(path, e.photograph))]
    if missing:
        raise AssertionError(f"{len(missing)} photographs are missing from {path}, e.g. {missing[:3]}")
    return path


def exhibition_without(exhibition, folder, photograph):
    """An exhibition folder holding everything of `exhibition` (as links) but one photograph."""
    missing = exhibits.photograph_file(folder, photograph)
    for root, _, files in os.walk(exhibition):
        for name in files:
            source = os.path.join(root, name)
            target = os.path.join(folder, os.path.relpath(source, exhibition))
            if target != missing:
                os.makedirs(os.path.dirname(target), exist_ok=True)
                os.symlink(source, target)
    return folder
