"""A panel, as every desktop has one: a dock window along one edge of the screen that reserves
that edge (_NET_WM_STRUT_PARTIAL), so that the window manager's work area leaves it out. It stays
until it is ended.

    python3 panel.py bottom 40
"""

import signal
import sys

from Xlib import X, Xutil, display

EDGES = ("left", "right", "top", "bottom")


def main(edge, thickness):
    screen_display = display.Display()
    screen = screen_display.screen()
    width, height = screen.width_in_pixels, screen.height_in_pixels
    x, y, w, h = {"left": (0, 0, thickness, height), "right": (width - thickness, 0, thickness, height),
                  "top": (0, 0, width, thickness), "bottom": (0, height - thickness, width, thickness)}[edge]
    panel = screen.root.create_window(x, y, w, h, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
                                      background_pixel=screen.black_pixel)
    atom = screen_display.intern_atom
    cardinal = atom("CARDINAL")
    panel.change_property(atom("_NET_WM_WINDOW_TYPE"), atom("ATOM"), 32, [atom("_NET_WM_WINDOW_TYPE_DOCK")])
    # left, right, top, bottom, then the start and end of each along its edge
    strut = [0] * 12
    strut[EDGES.index(edge)] = thickness
    along = (y, y + h - 1) if edge in ("left", "right") else (x, x + w - 1)
    strut[4 + 2 * EDGES.index(edge):6 + 2 * EDGES.index(edge)] = along
    panel.change_property(atom("_NET_WM_STRUT_PARTIAL"), cardinal, 32, strut)
    panel.change_property(atom("_NET_WM_STRUT"), cardinal, 32, strut[:4])
    # Where the panel goes is its own choice, not the window manager's.
    panel.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.PPosition | Xutil.USSize | Xutil.PSize,
                              x=x, y=y, width=w, height=h)
    panel.map()
    screen_display.sync()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while True:
        screen_display.next_event()


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
