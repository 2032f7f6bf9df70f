"""What a visitor who cannot see the screen hears from Orca while choosing brands by keyboard:
once a brand has filled the rows, the models they show, top row first, with the keyboard focus
left where it was."""

import sys
import unittest

import desktop
import exhibits
import screenreader
import visit

MODEL_LABEL = "Модель: "


def _models(brand):
    return [e.model[len(MODEL_LABEL):] for e in brand.rows if e]


def _in_order(texts, said):
    """Whether every text occurs in what was said, each after the one before it."""
    heard = " ".join(said)
    at = 0
    for text in texts:
        at = heard.find(text, at)
        if at < 0:
            return False
        at += len(text)
    return True


def _missing():
    return desktop.missing_tools() + desktop.missing_accessibility_tools() + screenreader.missing()


# Per window, the visitor's keys and what each is to be followed by: a brand's models ("shows"),
# or a button's name as the focus reaches it ("focus").
VISITS = [
    ("Автомобили Германии", [
        ("space", "shows", "BMW"),  # the first brand has the focus when the window opens
        ("Tab", "focus", "HORCH"),  # so the focus stayed where it was
        ("space", "shows", "HORCH"),
        ("shift+Tab", "focus", "BMW"),
        ("space", "shows", "BMW"),  # the same brand once more is heard once more
    ]),
    # Fiat fills two rows after Alfa Romeo's four: the rows it clears are not spoken of.
    ("Автомобили Италии и Великобритании", [
        ("Tab", "focus", "Alfa Romeo"),
        ("space", "shows", "Alfa Romeo"),
        ("shift+Tab", "focus", "Fiat"),
        ("space", "shows", "Fiat"),
    ]),
]


@unittest.skipIf(_missing(), f"not installed: {_missing()}")
class ScreenReaderTest(visit.VisitTestCase):

    @classmethod
    def setUpClass(cls):
        cls.desktop = desktop.Desktop().__enter__()
        try:
            bus = cls.desktop.start_accessibility_bus()
            cls.env = dict(bus, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            cls.reader = screenreader.ScreenReader(cls.desktop, bus)
        except BaseException:
            cls.desktop.__exit__(*sys.exc_info())
            raise

    @classmethod
    def tearDownClass(cls):
        cls.desktop.__exit__(None, None, None)

    def hear(self, since, condition, what):
        with self.step(f"Orca speaking {what}"):
            return self.reader.wait_spoken(condition, since, what=what)

    def hear_focus(self, since, name):
        self.hear(since, lambda said: any(name in utterance for utterance in said), f"the focus on {name!r}")

    def open_by_keyboard(self, main, caption):
        """Opens the window by Tab and Space from the main window, once Orca has spoken of the
        main window's focus; returns the window."""
        d = self.desktop
        order = exhibits.TAB_ORDERS[exhibits.MAIN]
        button = next(b for b in exhibits.MAIN_BUTTONS if b.opens == caption)
        tabs = order.index(button.text)
        if tabs:
            mark = self.reader.mark()
            d.key(main, *["Tab"] * tabs)
            self.hear_focus(mark, button.text)
        # As a person presses it: the key stays down until Orca has echoed it. Let go at once, it
        # may open the window before Orca has taken the press in; Orca then takes the new
        # window's focus as known and does not say it.
        mark = self.reader.mark()
        d.key_down(main, "space")
        try:
            self.hear(mark, lambda said: "space" in (u.strip() for u in said), "the echo of space")
        finally:
            d.key_up("space")
        with self.step(f"the window {caption!r}"):
            d.wait_visible_windows([caption])
            window = d.wait_window(caption)
        self.hear_focus(mark, exhibits.TAB_ORDERS[caption][0])
        return window

    def test_a_brand_chosen_by_keyboard_is_heard_with_its_models_in_row_order(self):
        for caption, steps in VISITS:
            with self.subTest(window=caption):
                mark = self.reader.mark()
                run, main = self.start_visit(self.desktop, cwd=visit.exhibition_or_fail(), env=self.env)
                # Whatever fails, the next window's visit starts the program anew, alone.
                try:
                    self.hear_focus(mark, exhibits.TAB_ORDERS[exhibits.MAIN][0])
                    window = self.open_by_keyboard(main, caption)
                    self.visit(window, exhibits.category(caption), steps)
                finally:
                    run.stop()

    def visit(self, window, category, steps):
        for key, kind, name in steps:
            mark = self.reader.mark()
            self.desktop.key(window, key)
            if kind == "focus":
                self.hear_focus(mark, name)
                continue
            brand = next(b for b in category.brands if b.text == name)
            models = _models(brand)
            said = self.hear(mark, lambda said: _in_order(models, said),
                             f"the models of {name!r} in row order, {models}")
            others = [m for b in category.brands if b is not brand for m in _models(b) if m not in models]
            leftovers = [m for m in others if any(m in utterance for utterance in said)]
            self.assertEqual(leftovers, [], f"after {name!r} Orca also spoke of {leftovers}: {said}")


if __name__ == "__main__":
    unittest.main()
