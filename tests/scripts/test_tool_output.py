"""How the desktop tests read what tools write, in the shapes of Debian 12's and Debian 13's
tools alike, and how the fonts test tells a whole text from a cut one: python3 test_tool_output.py

Each release runs only its own tools, so the other release's shapes are written out here.
"""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e"))

import install  # noqa: E402
import test_desktop_fonts as fonts  # noqa: E402
import test_wayland  # noqa: E402

# A client's protocol log as libwayland writes it, "@" standing for the mark between interface
# and object id: "@" up to 1.22, "#" from 1.23 on.
WAYLAND_LOG = """\
[1.000]  -> xdg_wm_base@3.get_xdg_surface(new id xdg_surface@14, wl_surface@12)
[1.001]  -> xdg_surface@14.get_toplevel(new id xdg_toplevel@15)
[1.002]  -> xdg_toplevel@15.set_title("Вирделон")
[1.003]  -> xdg_wm_base@3.get_xdg_surface(new id xdg_surface@18, wl_surface@17)
[1.004]  -> xdg_surface@18.get_toplevel(new id xdg_toplevel@19)
[1.005]  -> xdg_toplevel@19.set_title("Мотоциклы")
[1.006]  -> wl_surface@12.attach(wl_buffer@20, 0, 0)
"""


class ToolOutputTest(unittest.TestCase):

    def test_wayland_toplevels_in_both_shapes(self):
        for mark in ("@", "#"):
            with self.subTest(mark=mark):
                # Only the toplevel given a buffer was shown.
                self.assertEqual(test_wayland.shown_toplevels(WAYLAND_LOG.replace("@", mark)),
                                 ["Вирделон"])

    def test_groff_layout_warnings_in_both_shapes(self):
        cases = [
            ("troff:<standard input>:53: warning: can't break line", True),  # groff 1.22
            ("troff:<standard input>:53: warning [p 1, 7.5i, div 'an-div', 0.0i]: cannot break line",
             True),  # groff 1.23
            ("troff:<standard input>:12: warning: cannot adjust line", True),
            ("troff:<standard input>:7: warning: macro 'SY' not defined", False),
            ("troff:<standard input>:9: error: cannot break line", False),
        ]
        for line, layout in cases:
            with self.subTest(line=line):
                self.assertEqual(bool(install.LAYOUT_WARNING.search(line)), layout)


class Shot:
    """A screenshot of one text line: columns of grey levels on a background."""

    def __init__(self, background, columns, width=20, height=6):
        self.width, self.height = width, height
        self.levels = dict(columns)
        self.background = background

    def pixel(self, x, y):
        level = self.levels.get(x, self.background) if 1 <= y < self.height - 1 else self.background
        return (level, level, level)


class TextEdgeTest(unittest.TestCase):
    """A text line whose right edge is the shot's: a glyph stem, its soft edge, and what follows
    up to the edge."""

    def test_a_text_is_cut_only_where_its_ink_reaches_the_edge(self):
        cases = [
            # Debian 12's and 13's backgrounds, the soft edge a grey level either side of 110
            ("whole, soft edge beside the edge, light background", 250, {16: 20, 17: 70, 18: 109}, False),
            ("whole, soft edge beside the edge, darker background", 239, {16: 20, 17: 70, 18: 110}, False),
            ("whole, a faint fringe in the last column", 250, {17: 20, 18: 90, 19: 200}, False),
            ("cut: the stem runs on into the last column", 250, {18: 20, 19: 40}, True),
            ("cut, on the darker background", 239, {18: 20, 19: 100}, True),
        ]
        for name, background, columns, cut in cases:
            with self.subTest(name):
                problem = fonts.edge_problem(Shot(background, columns), "text", (0, 0, 6), right=20)
                self.assertEqual(problem is not None, cut, problem)

    def test_no_text_is_no_verdict_of_whole(self):
        self.assertIsNotNone(fonts.edge_problem(Shot(250, {}), "text", (0, 0, 6), right=20))


if __name__ == "__main__":
    unittest.main()
