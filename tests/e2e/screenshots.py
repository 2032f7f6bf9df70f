"""Takes the screenshots of the documentation: python3 screenshots.py PROGRAM EXHIBITION OUTPUT

Runs the program on a private desktop and writes, each cropped to the window and its frame:
main-window.png, category-before.png and category-after.png (Germany before and after "BMW"),
motorcycles.png, and failure-box.png (a brand chosen where no photograph can be found).
"""

import os
import sys

import desktop
import exhibits
import screen

# A brand choice decodes up to four large photographs before anything shows.
SHOW_TIMEOUT = 15.0


def shown(d, window, expectation, name):
    """Waits until the window shows what is expected, then until it stops changing."""
    def matches():
        view = screen.ClientView(d.screenshot(), d.client_geometry(window))
        return not expectation.problems(view)
    desktop.poll(matches, SHOW_TIMEOUT, what=name)
    settled(d, window)


def settled(d, window):
    previous = []

    def still():
        shot = d.screenshot().crop(*d.frame_geometry(window))
        same = bool(previous) and previous[-1] == shot
        previous[:] = [shot]
        return shot if same else None
    return desktop.poll(still, what=f"{d.window_name(window)!r} to stop changing")


def save(d, window, output, name):
    path = os.path.join(output, name)
    settled(d, window).save_png(path)
    print(path)


def open_window(d, main, caption):
    button = next(b for b in exhibits.MAIN_BUTTONS if b.opens == caption)
    d.click_centre(main, *button.rect)
    d.wait_visible_windows([caption])
    window = d.wait_window(caption)
    d.wait_geometry(window, exhibits.CLIENT_AREA)
    return window


def back(d, window):
    d.click_centre(window, *exhibits.BACK_BUTTON)
    d.wait_visible_windows([exhibits.MAIN])
    return d.wait_window(exhibits.MAIN)


def take(program, exhibition, output):
    germany = exhibits.CATEGORIES[0]
    bmw = germany.brands[0]
    with desktop.Desktop() as d:
        d.start(program, cwd=exhibition)
        main = d.wait_window(exhibits.MAIN)
        d.wait_geometry(main, exhibits.CLIENT_AREA)
        d.park_pointer()
        save(d, main, output, "main-window.png")

        window = open_window(d, main, germany.caption)
        d.park_pointer()
        shown(d, window, screen.category_before_choice(germany), "Germany")
        save(d, window, output, "category-before.png")
        d.click_centre(window, *bmw.rect)
        d.park_pointer()
        shown(d, window, screen.category_rows(germany, bmw.rows, exhibition), "Germany after BMW")
        save(d, window, output, "category-after.png")
        main = back(d, window)

        window = open_window(d, main, exhibits.MOTORCYCLES)
        d.park_pointer()
        shown(d, window, screen.motorcycles(), "the motorcycles")
        save(d, window, output, "motorcycles.png")

    with desktop.Desktop() as d:
        d.start(program, cwd=d.make_dir("empty"))
        main = d.wait_window(exhibits.MAIN)
        window = open_window(d, main, germany.caption)
        d.click_centre(window, *bmw.rect)
        box = d.wait_window(exhibits.FAILURE_TITLE)
        d.park_pointer()
        save(d, box, output, "failure-box.png")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[0])
    missing = desktop.missing_tools() + screen.missing_tools()
    if missing:
        sys.exit(f"not installed: {', '.join(missing)}")
    program, exhibition, output = sys.argv[1:]
    os.makedirs(output, exist_ok=True)
    take(os.path.abspath(program), os.path.abspath(exhibition), output)
