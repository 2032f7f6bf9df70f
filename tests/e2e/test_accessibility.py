"""The real program as a screen reader sees it, through AT-SPI on a private session bus: window
captions, button names, every text exactly, picture boxes as images named by what they show."""

import os
import sys
import unittest
import warnings

import desktop
import exhibits
import visit

ALWAYS_ON = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

# What a screen reader says of each embedded picture, by its file.
PICTURE_NAMES = {
    "main_car.jpg": "Старинный лимузин",
    "intro_ger.jpg": "Старинный немецкий родстер",
    "intro_ituk.jpg": "Старинный итальянский спайдер",
    "intro_fra.jpg": "Старинный французский кабриолет",
    "intro_usa.jpg": "Старинный американский седан",
    "intro_ussa.jpg": "Старинный советский лимузин",
}
# The main window's motorcycle is the motorcycles window's first photograph, but stands there for
# the section rather than for its model.
MAIN_PICTURE_NAMES = [PICTURE_NAMES["main_car.jpg"], "Военный мотоцикл"]
MODEL_LABEL = "Модель: "


def _model(model_line):
    assert model_line.startswith(MODEL_LABEL), model_line
    return model_line[len(MODEL_LABEL):]


def _photograph_name(exhibit):
    """A row photograph is named by its exhibit's model; an empty row has no name."""
    return "Автомобиль " + _model(exhibit.model) if exhibit else ""


def _missing():
    missing = desktop.missing_tools() + desktop.missing_accessibility_tools()
    if not any(os.path.isfile(os.path.join(folder, "pyatspi", "__init__.py")) for folder in sys.path):
        missing.append("pyatspi (python3-pyatspi) for this python")
    return missing


# pyatspi reaches the library through calls it has deprecated itself; that is not ours to fix.
warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")

pyatspi = None  # loaded once the private bus runs: the library keeps the first bus it finds


def _role(accessible):
    return {pyatspi.ROLE_LABEL: "label", pyatspi.ROLE_PUSH_BUTTON: "button",
            pyatspi.ROLE_IMAGE: "image"}.get(accessible.getRole(), accessible.getRoleName())


def _showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def _children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def _extents(accessible):
    e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def _client(accessible):
    """(left, top) in client coordinates of the window's client area at its usual place."""
    x, y, _, _ = _extents(accessible)
    return x - exhibits.CLIENT_AREA[0], y - exhibits.CLIENT_AREA[1]


def _controls(window):
    """What the window shows, as sorted (role, (left, top), name or (size, name)) entries: texts
    and buttons by name, images by size and name. Hidden controls are left out."""
    found = []
    for child in _children(window):
        if not _showing(child):
            continue
        role = _role(child)
        detail = (_extents(child)[2:], child.name) if role == "image" else child.name
        found.append((role, _client(child), detail))
    return sorted(found)


def _expected_category(category, rows=None):
    """A category window's controls; rows=None: before the first choice."""
    expected = [("label", (128, 8), exhibits.HEADING), ("button", exhibits.BACK_BUTTON[:2], exhibits.BACK_TEXT)]
    expected += [("button", b.rect[:2], b.text) for b in category.brands]
    for row in range(4):
        exhibit = rows[row] if rows else None
        box = category.row_boxes[row]
        expected.append(("image", box[:2], (box[2:], _photograph_name(exhibit))))
        lines = (exhibit.model, exhibit.year, exhibit.body) if exhibit else ("", "", "")
        expected += [("label", position, line)
                     for position, line in zip(exhibits.row_line_positions(row), lines)]
    if rows is None:
        expected += [("image", category.intro_box[:2],
                      (category.intro_box[2:], PICTURE_NAMES[category.intro])),
                     ("label", category.title_at, category.title)]
    return sorted(expected)


def _expected_main():
    expected = [("label", position, text) for position, text in exhibits.MAIN_LABELS.items()]
    expected += [("button", b.rect[:2], b.text) for b in exhibits.MAIN_BUTTONS]
    expected += [("image", box[:2], (box[2:], name))
                 for box, name in zip(exhibits.MAIN_PICTURES, MAIN_PICTURE_NAMES)]
    return sorted(expected)


def _expected_motorcycles():
    expected = [("label", (128, 8), exhibits.HEADING), ("button", exhibits.BACK_BUTTON[:2], exhibits.BACK_TEXT)]
    for moto in exhibits.MOTORCYCLE_ROWS:
        name = "Мотоцикл " + _model(moto.lines[0][1])
        expected.append(("image", moto.box[:2], (moto.box[2:], name)))
        expected += [("label", position, text) for position, text in moto.lines]
    return sorted(expected)


def _difference(actual, expected):
    missing = [e for e in expected if e not in actual]
    extra = [a for a in actual if a not in expected]
    return f"missing {missing}, unexpected {extra}"


@unittest.skipIf(_missing(), f"not installed: {_missing()}")
class AccessibilityTest(visit.VisitTestCase):

    @classmethod
    def setUpClass(cls):
        global pyatspi
        cls.desktop = desktop.Desktop().__enter__()
        try:
            cls.env = dict(cls.desktop.start_accessibility_bus(), **ALWAYS_ON)
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = cls.env["DBUS_SESSION_BUS_ADDRESS"]
            os.environ["DISPLAY"] = cls.desktop.display
            import pyatspi as loaded
            pyatspi = loaded
        except BaseException:
            cls.desktop.__exit__(*sys.exc_info())
            raise

    @classmethod
    def tearDownClass(cls):
        cls.desktop.__exit__(None, None, None)

    def start(self, cwd, env=None):
        d = self.desktop
        run, main = self.start_visit(d, cwd=cwd, env=env or self.env)
        self.addCleanup(run.stop)  # also where it never reaches the bus: its window would stay
        with self.step("the program on the accessibility bus"):
            self.application = desktop.poll(lambda: self._application(run.pid),
                                            what=f"an accessible application with pid {run.pid}")
        return run, main

    def _application(self, pid):
        screen = pyatspi.Registry.getDesktop(0)
        return next((app for app in _children(screen) if app.get_process_id() == pid), None)

    def window(self, caption):
        """The showing accessible window with this caption, once there is exactly one."""
        def one():
            found = [w for w in _children(self.application) if w.name == caption and _showing(w)]
            return found[0] if len(found) == 1 else None
        with self.step(f"accessible window {caption!r}"):
            return desktop.poll(one, what=f"one showing accessible window {caption!r}")

    def expect_controls(self, caption, expected, name):
        last = []

        def matches():
            last[:] = [_controls(self.window(caption))]
            return last[0] == expected
        try:
            desktop.poll(matches, what=name)
            return
        except TimeoutError:
            pass
        self.fail(f"{name}: {_difference(last[0], expected)}")

    def expect_frame(self, caption):
        """The application shows one window, a frame named by its caption: a screen reader takes
        the title it speaks from the frame around the focus."""
        last = []

        def alone():
            last[:] = [(w.getRoleName(), w.name) for w in _children(self.application) if _showing(w)]
            return last == [("frame", caption)]
        try:
            desktop.poll(alone, what=f"the frame {caption!r} alone")
            return
        except TimeoutError:
            pass
        self.fail(f"showing windows (role, name): {last}, wanted only the frame {caption!r}")

    def focused(self, caption):
        return [c.name for c in _children(self.window(caption))
                if c.getState().contains(pyatspi.STATE_FOCUSED)]

    def test_a_session_bus_found_only_in_the_runtime_folder_serves(self):
        # A session that gives no address and runs its bus at $XDG_RUNTIME_DIR/bus, as a desktop
        # with a per-user bus does; the folder's name is one a bus address must escape.
        d = self.desktop
        env = dict(ALWAYS_ON, DBUS_SESSION_BUS_ADDRESS=None, XDG_RUNTIME_DIR=d.session_bus_runtime_dir)
        self.start(d.make_dir("cwd"), env)
        self.expect_frame(exhibits.MAIN)

    def test_every_window_shows_its_texts_buttons_and_images(self):
        d = self.desktop
        _, main = self.start(d.make_dir("cwd"))
        with self.subTest(window=exhibits.MAIN):
            self.expect_frame(exhibits.MAIN)
            self.expect_controls(exhibits.MAIN, _expected_main(), "main window")
            self.assertEqual(self.focused(exhibits.MAIN), [exhibits.TAB_ORDERS[exhibits.MAIN][0]])
        others = [(c.caption, _expected_category(c)) for c in exhibits.CATEGORIES]
        others.append((exhibits.MOTORCYCLES, _expected_motorcycles()))
        for caption, expected in others:
            with self.subTest(window=caption):
                window = self.open_from_main(d, main, caption)
                try:
                    self.expect_frame(caption)
                    self.expect_controls(caption, expected, caption)
                    # The first time a window is shown, its first button has the focus.
                    self.assertEqual(self.focused(caption), [exhibits.TAB_ORDERS[caption][0]])
                    if caption != exhibits.MOTORCYCLES:
                        self.assert_title_over_intro(exhibits.category(caption))
                finally:
                    main = self.back_to_main(d, window)

    def assert_title_over_intro(self, category):
        # A window's children are listed bottom first, as they are stacked. The title and the
        # intro picture do not overlap on screen, so only the order can show which is on top.
        stack = [(_role(c), _client(c)) for c in _children(self.window(category.caption))]
        intro = stack.index(("image", category.intro_box[:2]))
        title = stack.index(("label", category.title_at))
        rows = [stack.index(("image", box[:2])) for box in category.row_boxes]
        self.assertLess(max(rows), intro, f"a row lies over the intro picture: {stack}")
        self.assertLess(intro, title, f"the intro picture lies over the title: {stack}")

    def test_each_brand_puts_its_texts_in_the_rows(self):
        d = self.desktop
        exhibition = visit.exhibition_or_fail()
        _, main = self.start(exhibition)
        for category in exhibits.CATEGORIES:
            window = self.open_from_main(d, main, category.caption)
            for brand in category.brands:
                with self.subTest(window=category.caption, brand=brand.text):
                    d.click_centre(window, *brand.rect)
                    # The intro picture and the title are hidden, no longer shown.
                    self.expect_controls(category.caption, _expected_category(category, brand.rows),
                                         f"{category.caption} after {brand.text!r}")
            main = self.back_to_main(d, window)

    def test_a_photograph_that_fails_to_load_keeps_its_name(self):
        # BMW after HORCH with row 2's photograph missing: fill order A loads rows 1 and 3 and
        # fails at row 2, which keeps HORCH's photograph and so its name, as row 4 does.
        d = self.desktop
        germany = exhibits.CATEGORIES[0]
        bmw, horch = germany.brands[0], germany.brands[1]
        folder = visit.exhibition_without(visit.exhibition_or_fail(), d.make_dir("exhibition"),
                                          bmw.rows[1].photograph)
        _, main = self.start(folder)
        window = self.open_from_main(d, main, germany.caption)
        d.click_centre(window, *horch.rect)
        self.expect_controls(germany.caption, _expected_category(germany, horch.rows), "after HORCH")
        d.click_centre(window, *bmw.rect)
        with self.step("the failure box"):
            d.key(d.wait_window(exhibits.FAILURE_TITLE), "Return")
            d.wait_visible_windows([germany.caption])

        names = {_client(c): c.name for c in _children(self.window(germany.caption))
                 if _role(c) == "image" and _showing(c)}
        shown = [names.get(box[:2]) for box in germany.row_boxes]
        from_brand = [bmw, horch, bmw, horch]
        self.assertEqual(shown, [_photograph_name(b.rows[row]) for row, b in enumerate(from_brand)])

    def test_the_failure_box_names_the_first_photograph_of_each_brand(self):
        d = self.desktop
        _, main = self.start(d.make_dir("cwd"))
        for category in exhibits.CATEGORIES:
            window = self.open_from_main(d, main, category.caption)
            for brand in category.brands:
                with self.subTest(window=category.caption, brand=brand.text):
                    d.click_centre(window, *brand.rect)
                    with self.step("the failure box"):
                        box_id = d.wait_window(exhibits.FAILURE_TITLE)
                    box = self.window(exhibits.FAILURE_TITLE)
                    role = box.getRoleName()
                    texts = [c.name for c in _children(box) if _role(c) == "label"]
                    buttons = [b.name for b in pyatspi.findAllDescendants(box, lambda a: _role(a) == "button")]
                    d.key(box_id, "Return")
                    with self.step("the failure box answered"):
                        d.wait_visible_windows([category.caption])
                    self.assertEqual(role, "alert")
                    message = f'Unable to open file "{brand.rows[0].photograph}".'
                    self.assertEqual(len(texts), 1, texts)
                    self.assertTrue(texts[0].startswith(message + "\r\n"),
                                    f"the box says {texts[0]!r}, not first {message!r}")
                    # "&OK": the ampersand marks the access key and is not part of the name.
                    self.assertEqual(buttons, ["OK", "Cancel"])
            main = self.back_to_main(d, window)


if __name__ == "__main__":
    unittest.main()
