"""The real program driven from the keyboard, closed by window frames, and failing to find its
photographs."""

import shutil
import unittest

import desktop
import exhibits
import screen
import visit


@unittest.skipIf(desktop.missing_tools() or screen.missing_tools(),
                 f"not installed: {desktop.missing_tools() + screen.missing_tools()}")
class KeyboardTest(visit.VisitTestCase):

    def test_tab_order_and_space_in_the_main_window(self):
        with desktop.Desktop() as d:
            _, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            # The first activation focuses the first button; coming back, the focus is where
            # it was left, so each Tab moves one button on. The last Tab comes round again.
            for i, button in enumerate(exhibits.MAIN_BUTTONS + exhibits.MAIN_BUTTONS[:1]):
                keys = ["space"] if i == 0 else ["Tab", "space"]
                with self.step(f"{' '.join(keys)} after {i} buttons: {button.name} opens {button.opens!r}"):
                    d.key(main, *keys)
                    d.wait_visible_windows([button.opens])
                    window = d.wait_window(button.opens)
                main = self.back_to_main(d, window)

    def test_tab_order_and_space_in_the_category_windows(self):
        exhibition = visit.exhibition_or_fail()
        with desktop.Desktop() as d:
            _, main = self.start_visit(d, cwd=exhibition)
            for category in exhibits.CATEGORIES:
                window = self.open_from_main(d, main, category.caption)
                brands = category.brands
                # Space on the first button, then Tab and Space for each next one, then past the
                # back button round to the first again, and on to the back button.
                presses = [(["space"], brands[0])] + [(["Tab", "space"], b) for b in brands[1:]]
                presses.append((["Tab", "Tab", "space"], brands[0]))
                with self.subTest(window=category.caption):
                    for keys, brand in presses:
                        d.key(window, *keys)
                        self.expect(d, window, screen.category_rows(category, brand.rows, exhibition),
                                    f"{category.caption}: {' '.join(keys)} chooses {brand.text!r}")
                    with self.step(f"{category.caption}: Tab to the back button and Space"):
                        d.key(window, *["Tab"] * len(brands), "space")
                        d.wait_visible_windows([exhibits.MAIN])
                if d.find_windows(category.caption):  # the keys left it open: the mouse leaves
                    self.back_to_main(d, window)
                main = d.wait_window(exhibits.MAIN)

    def test_tab_and_space_in_the_motorcycles_window(self):
        with desktop.Desktop() as d:
            _, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            for keys in (["space"], ["Tab", "space"]):
                window = self.open_from_main(d, main, exhibits.MOTORCYCLES)
                with self.step(f"{' '.join(keys)} on the back button"):
                    d.key(window, *keys)
                    d.wait_visible_windows([exhibits.MAIN])
                    main = d.wait_window(exhibits.MAIN)


@unittest.skipIf(desktop.missing_tools() or screen.missing_tools(),
                 f"not installed: {desktop.missing_tools() + screen.missing_tools()}")
class FailureTest(visit.VisitTestCase):

    def open_failure_box(self, d, window, brand):
        with self.step(f"the failure box after {brand.text!r}"):
            d.click_centre(window, *brand.rect)
            d.wait_visible_windows([d.window_name(window), exhibits.FAILURE_TITLE])
            return d.wait_window(exhibits.FAILURE_TITLE)

    def test_ok_goes_on_and_escape_ends_the_run(self):
        germany = exhibits.CATEGORIES[0]
        with desktop.Desktop() as d:
            run, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            window = self.open_from_main(d, main, germany.caption)
            box = self.open_failure_box(d, window, germany.brands[0])
            with self.step("Return answers OK"):
                d.key(box, "Return")
                d.wait_visible_windows([germany.caption])
            self.assertTrue(run.running, f"the program ended after OK; log:\n{run.log()}")
            # The first photograph failed: nothing of the choice was done.
            self.expect(d, window, screen.category_before_choice(germany), "Germany after OK")

            box = self.open_failure_box(d, window, germany.brands[1])
            d.key(box, "Escape")
            with self.step("Escape answers Cancel"):
                self.assertEqual(run.wait(visit.EXIT_TIMEOUT), 0, f"exit code after Escape; log:\n{run.log()}")

    def test_closing_the_failure_box_by_its_frame_ends_the_run(self):
        ussr = exhibits.category("Автомобили СССР")
        with desktop.Desktop() as d:
            run, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            window = self.open_from_main(d, main, ussr.caption)
            d.close(self.open_failure_box(d, window, ussr.brands[-1]))
            with self.step("closing the failure box"):
                self.assertEqual(run.wait(visit.EXIT_TIMEOUT), 0,
                                 f"exit code after closing the box; log:\n{run.log()}")

    def test_a_missing_photograph_stops_the_choice_where_it_failed(self):
        # BMW fills row 1, then wants row 3's photograph: with that one missing, row 1 stays
        # filled and the intro picture and the title stay, lying over it.
        germany = exhibits.CATEGORIES[0]
        bmw = germany.brands[0]
        missing = bmw.rows[2].photograph
        with desktop.Desktop() as d:
            folder = visit.exhibition_without(visit.exhibition_or_fail(), d.make_dir("exhibition"), missing)
            run, main = self.start_visit(d, cwd=folder)
            window = self.open_from_main(d, main, germany.caption)
            before = self.expect(d, window, screen.category_before_choice(germany), "Germany before a choice")

            self.open_failure_box(d, window, bmw)
            d.key(d.wait_window(exhibits.FAILURE_TITLE), "Return")
            with self.step("Return answers OK"):
                d.wait_visible_windows([germany.caption])
            self.assertTrue(run.running, f"the program ended after OK; log:\n{run.log()}")

            photograph = exhibits.photograph_file(folder, bmw.rows[0].photograph)
            row = screen.drawn_rect(photograph, germany.row_boxes[0])
            intro = screen.drawn_rect(exhibits.embedded(germany.intro), germany.intro_box)
            uncovered = (row[0], row[1], row[2], intro[1] - row[1])
            expected = screen.category_before_choice(germany).picture("row 1, above the intro", uncovered)
            expected.allow("row 1 under the intro", row)
            for left, top in exhibits.row_line_positions(0):
                if top < intro[1]:
                    expected.text(f"row 1 text at {left, top}", screen.text_band(left, top))
            after = self.expect(d, window, expected, "Germany after OK with row 3's photograph missing")

            problems = _painted_over(before, after, intro, germany)
            if problems:
                path = d.keep("painting-order", after.shot)
                self.fail(f"{problems}; screenshot {path}")


def _painted_over(before, after, intro, category):
    """What shows that the intro picture and the title are not on top of row 1 any more."""
    left, top, width, height = intro
    for y in range(top, top + height):
        if before.line(y, left, left + width) != after.line(y, left, left + width):
            return f"the intro picture changed on line {y}: something lies over it"
    # The title's glyphs over row 1's photograph: the pixels they cover whole (those of the
    # text colour, the darkest there; their edges are blended with what lies below) stay so.
    _, title_top = category.title_at
    row = category.row_boxes[0]
    area = [(x, y) for y in range(max(title_top, row[1]), min(title_top + screen.BIG_LINE_HEIGHT, top))
            for x in range(row[0], row[0] + row[2])]
    text_colour = min((before.pixel(*p) for p in area), key=sum)
    glyphs = [p for p in area if before.pixel(*p) == text_colour]
    if len(glyphs) < 20:
        return f"the title hardly reaches row 1 ({len(glyphs)} glyph pixels): nothing to compare"
    covered = [p for p in glyphs if after.pixel(*p) != before.pixel(*p)]
    if covered:
        return f"{len(covered)} of the title's {len(glyphs)} glyph pixels over row 1 are covered, e.g. {covered[:3]}"
    return None


@unittest.skipIf(desktop.missing_tools(), f"not installed: {desktop.missing_tools()}")
class FrameTest(visit.VisitTestCase):

    def test_closing_a_window_by_its_frame_returns_to_the_main_window(self):
        with desktop.Desktop() as d:
            run, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            for caption in exhibits.WINDOW_CAPTIONS[1:]:
                window = self.open_from_main(d, main, caption)
                with self.step(f"closing {caption!r} by its frame"):
                    d.close(window)
                    d.wait_visible_windows([exhibits.MAIN])
                    main = d.wait_window(exhibits.MAIN)
                    d.wait_geometry(main, exhibits.CLIENT_AREA)
            self.assertTrue(run.running, f"the program ended; log:\n{run.log()}")
            d.close(main)
            with self.step("closing the main window by its frame"):
                self.assertEqual(run.wait(visit.EXIT_TIMEOUT), 0, f"exit code; log:\n{run.log()}")

    def test_a_window_closed_while_minimised_opens_again_as_it_was(self):
        caption = exhibits.CATEGORIES[0].caption
        opener = next(b for b in exhibits.MAIN_BUTTONS if b.opens == caption)
        for maximised in (False, True):
            if maximised and not shutil.which("wmctrl"):
                continue
            with self.subTest(maximised=maximised), desktop.Desktop() as d:
                run, main = self.start_visit(d, cwd=d.make_dir("cwd"))
                window = self.open_from_main(d, main, caption)
                if maximised:
                    d.maximise(window)
                    desktop.poll(lambda: d.maximised(window), what="the window maximised")
                with self.step("minimising it and closing it from the task bar"):
                    d.minimise(window)
                    d.close(window)
                    d.wait_visible_windows([exhibits.MAIN])
                    main = d.wait_window(exhibits.MAIN)
                    # The window manager makes the main window active only after it has let go
                    # of the one closed: opened again before then, a window manager on a loaded
                    # machine may drop the state the program gives it for the next show.
                    d.wait_active(main)
                with self.step(f"opening {caption!r} again"):
                    d.click_centre(main, *opener.rect)
                    d.wait_visible_windows([caption])
                    window = d.wait_window(caption)
                    if maximised:
                        desktop.poll(lambda: d.maximised(window), what="the window maximised")
                    else:
                        d.wait_geometry(window, exhibits.CLIENT_AREA)
                self.assertTrue(run.running, f"the program ended; log:\n{run.log()}")

if __name__ == "__main__":
    unittest.main()
