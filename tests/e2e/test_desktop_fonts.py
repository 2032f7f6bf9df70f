"""The real program under the font setting of a GNOME desktop, Cantarell 11 handed to Qt by its
GTK platform theme: the captions of the main window and of a category window are whole, and no
text runs into the client area's right edge.

A caption is whole when its ink keeps clear of the button's frame on both sides; a cut one fills
the button from edge to edge. A label cut by the client area's edge leaves ink in its last
column. Ink is judged as a person sees it, against what lies around it: a pixel is a glyph's ink
when it is at least halfway from the background to the text's own colour, so that neither a
lighter or darker background nor a glyph's soft edge changes the verdict.
"""

import collections

import glob
import os
import subprocess
import unittest

import desktop
import exhibits
import visit

GNOME_FONT = "Cantarell 11"
# Text is drawn dark on the light buttons and window: at least this far (in grey levels) from
# the background, or there is no text.
TEXT_CONTRAST = 128
# Columns inside each side of a button where the frame and the style's margin lie.
FRAME_MARGIN = 3


def _gtk_theme_installed():
    return bool(glob.glob("/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so"))


def _font_installed(family):
    try:
        listed = subprocess.run(["fc-list", ":", "family"], capture_output=True, text=True,
                                timeout=30).stdout
    except OSError:
        return False
    return any(family in line.split(",") for line in listed.splitlines())


def _missing():
    missing = list(desktop.missing_tools())
    if not _gtk_theme_installed():
        missing.append("qt6-gtk-platformtheme")
    if not _font_installed("Cantarell"):
        missing.append("fonts-cantarell")
    return missing


def _grey(pixel):
    """How light a pixel is: its lightest channel, so that only a pixel dark in every channel
    reads dark."""
    return max(pixel)


def ink_level(shot, rect):
    """The grey level below which a pixel of rect (in the shot's coordinates) is a glyph's ink:
    halfway from the background, the commonest level, to the text, the darkest one. None when
    nothing in rect stands out from the background as text does."""
    left, top, width, height = rect
    levels = collections.Counter(_grey(shot.pixel(x, y))
                                 for y in range(top, top + height) for x in range(left, left + width))
    background = levels.most_common(1)[0][0]
    text = min(levels)
    if background - text < TEXT_CONTRAST:
        return None
    return (background + text) / 2


def ink_columns(shot, rect, level):
    """The columns of rect that hold a pixel darker than the ink level."""
    left, top, width, height = rect
    return {x for y in range(top, top + height) for x in range(left, left + width)
            if _grey(shot.pixel(x, y)) < level}


def caption_problem(shot, name, rect):
    """Why the caption of the button at rect is not whole, or None."""
    left, top, width, height = rect
    # The frame's top and bottom lines are left out; the caption lies between them.
    inside = (left, top + 2, width, height - 4)
    level = ink_level(shot, inside)
    columns = ink_columns(shot, inside, level) if level is not None else set()
    if not columns:
        return f"{name}: no caption to be seen"
    first, last = min(columns) - left, max(columns) - left
    if first < FRAME_MARGIN or last >= width - FRAME_MARGIN:
        return f"{name}: caption ink from column {first} to {last} of its {width}-pixel button"
    return None


def edge_problem(shot, name, band, right=500):
    """Why the text in band (left, top, height) runs into the client area's right edge, or None.
    A whole text ends before the edge, however close; a cut one's ink reaches its last column."""
    left, top, height = band
    level = ink_level(shot, (left, top, right - left, height))
    if level is None:
        return f"{name}: no text to be seen"
    if ink_columns(shot, (right - 1, top, 1, height), level):
        return f"{name}: text reaches the client area's right edge"
    return None


@unittest.skipIf(_missing(), f"not installed: {_missing()}")
class DesktopFontTest(visit.VisitTestCase):

    def gnome_settings(self, d):
        """What puts the program under GNOME's font setting: the GTK theme, and GTK's settings
        file naming the font."""
        config = d.make_dir("config")
        os.makedirs(os.path.join(config, "gtk-3.0"))
        with open(os.path.join(config, "gtk-3.0", "settings.ini"), "w", encoding="utf-8") as f:
            f.write(f"[Settings]\ngtk-font-name={GNOME_FONT}\n")
        return {"QT_QPA_PLATFORMTHEME": "gtk3", "XDG_CONFIG_HOME": config, "GDK_BACKEND": "x11"}

    def main_window_shot(self, d, env):
        run, main = self.start_visit(d, d.make_dir("cwd"), env=env)
        d.park_pointer()
        shot = self.settled(d, main)
        run.stop()
        return shot

    def check(self, problems, d, shot, name):
        problems = [p for p in problems if p]
        if problems:
            path = d.keep(visit.file_name(name), shot)
            self.fail(f"{name} (screenshot {path}):\n  " + "\n  ".join(problems))

    def test_captions_and_texts_are_whole_under_a_gnome_font(self):
        exhibition = visit.exhibition_or_fail()
        germany = exhibits.CATEGORIES[0]
        bmw = germany.brands[0]
        with desktop.Desktop() as d:
            env = self.gnome_settings(d)
            # Unless the setting reaches the program, the test below proves nothing.
            with self.step("the font setting in effect"):
                plain, gnome = self.main_window_shot(d, None), self.main_window_shot(d, env)
                button = exhibits.MAIN_BUTTONS[0].rect
                self.assertNotEqual(plain.crop(*button), gnome.crop(*button),
                                    f"{GNOME_FONT} through the GTK theme changes nothing")

            _, main = self.start_visit(d, exhibition, env=env)
            d.park_pointer()
            shot = self.settled(d, main)
            self.check([caption_problem(shot, b.text, b.rect) for b in exhibits.MAIN_BUTTONS],
                       d, shot, "main window")

            window = self.open_from_main(d, main, germany.caption)
            d.park_pointer()
            shot = self.settled(d, window)
            buttons = [(b.text, b.rect) for b in germany.brands]
            buttons.append((exhibits.BACK_TEXT, exhibits.BACK_BUTTON))
            title_band = (germany.title_at[0], germany.title_at[1], 54)
            self.check([caption_problem(shot, text, rect) for text, rect in buttons] +
                       [edge_problem(shot, germany.title, title_band)],
                       d, shot, "Germany opened")

            d.click_centre(window, *bmw.rect)
            d.park_pointer()
            with self.step("Germany after BMW"):
                desktop.poll(lambda: not d.screenshot().crop(*d.client_geometry(window)) == shot,
                             visit.SHOW_TIMEOUT, what="the rows of BMW")
            shot = self.settled(d, window)
            lines = [(text, (left, top, 20))
                     for row, exhibit in enumerate(bmw.rows)
                     for text, (left, top) in zip((exhibit.model, exhibit.year, exhibit.body),
                                                  exhibits.row_line_positions(row))]
            self.check([caption_problem(shot, text, rect) for text, rect in buttons] +
                       [edge_problem(shot, text, band) for text, band in lines],
                       d, shot, "Germany after BMW")


if __name__ == "__main__":
    unittest.main()
