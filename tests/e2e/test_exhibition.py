"""The real program showing the exhibition: every brand's photographs and texts, the intro
pictures, the motorcycles page, and windows that are moved or resized."""

import unittest

import desktop
import exhibits
import screen
import visit

# Client sizes a visitor may drag a window to: smaller and larger than its definition.
RESIZED = [(300, 300), (800, 700)]


@unittest.skipIf(desktop.missing_tools() or screen.missing_tools(),
                 f"not installed: {desktop.missing_tools() + screen.missing_tools()}")
class ExhibitionTest(visit.VisitTestCase):

    def test_every_brand_fills_the_rows_with_its_exhibits(self):
        # Brands are chosen left to right, so each choice also shows that the rows the brand
        # leaves out are cleared of what the brand before it showed.
        exhibition = visit.exhibition_or_fail()
        with desktop.Desktop() as d:
            run, main = self.start_visit(d, cwd=exhibition)
            for category in exhibits.CATEGORIES:
                window = self.open_from_main(d, main, category.caption)
                with self.subTest(window=category.caption):
                    self.expect(d, window, screen.category_before_choice(category),
                                f"{category.caption} before a choice")
                for brand in category.brands:
                    with self.subTest(window=category.caption, brand=brand.text):
                        d.click_centre(window, *brand.rect)
                        self.expect(d, window, screen.category_rows(category, brand.rows, exhibition),
                                    f"{category.caption} after {brand.text}")
                main = self.back_to_main(d, window)
            self.assertTrue(run.running, f"the program ended during the visit; log:\n{run.log()}")

    def test_motorcycles_page(self):
        with desktop.Desktop() as d:
            _, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            window = self.open_from_main(d, main, exhibits.MOTORCYCLES)
            view = self.expect(d, window, screen.motorcycles(), "motorcycles page")

            # Box B is made after box A and lies over A's last rows: lines 160-164 show the top
            # of photograph B, not the bottom of A.
            a, b = exhibits.MOTORCYCLE_ROWS[:2]
            a_rect = screen.drawn_rect(exhibits.embedded(a.picture), a.box)
            b_rect = screen.drawn_rect(exhibits.embedded(b.picture), b.box)
            overlap_top, overlap_bottom = b_rect[1], a_rect[1] + a_rect[3]
            self.assertEqual((overlap_top, overlap_bottom), (160, 165))
            strip = (b_rect[0], overlap_top, b_rect[2], overlap_bottom - overlap_top)
            as_b = view.line_difference(strip, exhibits.embedded(b.picture), b_rect[2:], 0)
            as_a = view.line_difference(strip, exhibits.embedded(a.picture), a_rect[2:],
                                        overlap_top - a_rect[1])
            if not as_b < as_a:
                path = d.keep("motorcycles-overlap", view.shot)
                self.fail(f"lines 160-164 look like the bottom of {a.picture} (difference {as_a:.1f}) "
                          f"more than like the top of {b.picture} ({as_b:.1f}); screenshot {path}")

    def test_moving_the_main_window_moves_no_other(self):
        with desktop.Desktop() as d:
            _, main = self.start_visit(d, cwd=d.make_dir("cwd"))
            d.move(main, 100, 80)

            def moved():
                geometry = d.client_geometry(main)
                return geometry if geometry[:2] != exhibits.CLIENT_AREA[:2] else None
            with self.step("moving the main window"):
                moved = desktop.poll(moved, what="the main window to move")
            for caption in (exhibits.CATEGORIES[0].caption, exhibits.MOTORCYCLES):
                window = self.open_from_main(d, main, caption)
                main = self.back_to_main(d, window)
                with self.step(f"main window back from {caption!r}"):
                    d.wait_geometry(main, moved)

    def test_resizing_moves_no_control_and_shows_no_scroll_bar(self):
        exhibition = visit.exhibition_or_fail()
        germany = exhibits.category("Автомобили Германии")
        bmw = germany.brands[0]
        # Text lines may run past the window's right edge; a wider window shows more of them.
        row_bands = [(0, top, 10000, screen.TEXT_LINE_HEIGHT)
                     for row in range(4) for _, top in exhibits.row_line_positions(row)]
        motorcycle_bands = [(0, top, 10000, screen.TEXT_LINE_HEIGHT)
                            for m in exhibits.MOTORCYCLE_ROWS for (_, top), _ in m.lines]
        with desktop.Desktop() as d:
            _, main = self.start_visit(d, cwd=exhibition)
            cases = [(exhibits.MAIN, main, [])]
            window = self.open_from_main(d, main, germany.caption)
            d.click_centre(window, *bmw.rect)
            self.expect(d, window, screen.category_rows(germany, bmw.rows, exhibition), "BMW")
            cases.append((germany.caption, window, row_bands))
            main = self.back_to_main(d, window)
            window = self.open_from_main(d, main, exhibits.MOTORCYCLES)
            cases.append((exhibits.MOTORCYCLES, window, motorcycle_bands))
            main = self.back_to_main(d, window)

            for caption, window, text_rows in cases:
                if caption != exhibits.MAIN:
                    window = self.open_from_main(d, main, caption)
                d.park_pointer()
                with self.step(f"{caption!r} as it opened"):
                    reference = self.settled(d, window)
                # Back to the first size last: then too every control is where it was.
                for width, height in RESIZED + [exhibits.CLIENT_AREA[2:]]:
                    with self.subTest(window=caption, size=(width, height)):
                        d.resize(window, width, height)
                        with self.step(f"{caption!r} at {width}x{height}"):
                            d.wait_geometry(window, exhibits.CLIENT_AREA[:2] + (width, height))
                            resized = self.settled(d, window)
                        problems = _compare_resized(reference, resized, text_rows)
                        if problems:
                            path = d.keep(visit.file_name(f"{caption}-{width}x{height}"), d.screenshot())
                            self.fail(f"{caption!r} at {width}x{height}: {problems} (screenshot {path})")
                if caption != exhibits.MAIN:
                    main = self.back_to_main(d, window)


def _compare_resized(reference, resized, text_rows):
    """What differs between a window as it opened and the same window resized: the part both
    show must be the same pixels, the part only the larger one shows must be background (but for
    the rest of text lines that ran past the edge)."""
    width, height = min(reference.width, resized.width), min(reference.height, resized.height)
    for y in range(height):
        if reference.row(y, 0, width) != resized.row(y, 0, width):
            x = next(x for x in range(width) if reference.pixel(x, y) != resized.pixel(x, y))
            return f"({x}, {y}) is {resized.pixel(x, y)}, was {reference.pixel(x, y)}"
    background = reference.pixel(2, reference.height - 3)
    for y in range(resized.height):
        left = reference.width if y < reference.height else 0
        for x in range(left, resized.width):
            if resized.pixel(x, y) != background and not any(
                    top <= y < top + h for _, top, _, h in text_rows):
                return f"({x}, {y}) beyond the window's first size is {resized.pixel(x, y)}"
    return None


if __name__ == "__main__":
    unittest.main()
