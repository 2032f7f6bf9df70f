"""What a visitor finds in the exhibition: the windows, their controls and texts, and what each
brand button shows. Positions are (left, top, width, height) in client coordinates.

The brand buttons and what they show are read from the catalog and the window definitions
(catalog.py), which the widget tests hold against the exhibition's own table; the rest is written
out here, as the visitor must see it.
"""

import collections
import os

import catalog
import desktopentry

MAIN = "Вирделон"
CLIENT_AREA = (450, 150, 500, 480)
BACK_BUTTON = (416, 8, 75, 25)
BACK_TEXT = "На главную"
HEADING = "ЭКСПОНАТЫ"  # every window's Label1
FAILURE_TITLE = "virdelon"

HERE = os.path.dirname(os.path.abspath(__file__))
EMBEDDED_PICTURES = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "pictures"))


def embedded(name):
    """The file an embedded picture is compiled from."""
    return os.path.join(EMBEDDED_PICTURES, name)


def desktop_entry_path():
    """The installed desktop entry VIRDELON_DESKTOP_ENTRY names, or None."""
    return os.environ.get("VIRDELON_DESKTOP_ENTRY") or None


def desktop_entry():
    """The keys of the installed desktop entry named by VIRDELON_DESKTOP_ENTRY, or None."""
    path = desktop_entry_path()
    return desktopentry.read(path) if path else None


def program_path():
    """The program as its desktop entry starts it (ctest installs it first), or VIRDELON."""
    entry = desktop_entry()
    path = desktopentry.exec_arguments(entry["Exec"])[0] if entry else os.environ.get("VIRDELON")
    if not path:
        raise AssertionError("set VIRDELON_DESKTOP_ENTRY or VIRDELON (ctest does)")
    return path


def exhibition_path():
    """The folder holding auto\\<brand>\\<n>.jpg, the program's working folder for the visit:
    the desktop entry's Path, or VIRDELON_EXHIBITION."""
    entry = desktop_entry()
    path = entry["Path"] if entry else os.environ.get("VIRDELON_EXHIBITION")
    if not path:
        raise AssertionError("set VIRDELON_DESKTOP_ENTRY or VIRDELON_EXHIBITION (ctest does)")
    return path


def photograph_file(exhibition, photograph):
    """The file of a photograph named as the program names it, "auto\\bmw\\2.jpg"."""
    return os.path.join(exhibition, *photograph.split("\\"))


# ---- the main window ---------------------------------------------------------------------

MainButton = collections.namedtuple("MainButton", "name text rect opens")

# In tab order; the main window's tab order is not its top-to-bottom order.
MAIN_BUTTONS = [
    MainButton("AGER", "ГЕРМАНИЯ", (40, 216, 180, 25), "Автомобили Германии"),
    MainButton("AIT", "ИТАЛИЯ и ВЕЛИКОБРИТАНИЯ", (40, 248, 180, 25), "Автомобили Италии и Великобритании"),
    MainButton("AFR", "ФРАНЦИЯ", (40, 280, 180, 25), "Автомобили Франции"),
    MainButton("AUSSA", "СССР", (40, 344, 180, 25), "Автомобили СССР"),
    MainButton("MOTO", "МОТОЦИКЛЫ", (280, 216, 180, 25), "Мотоциклы"),
    MainButton("AUSA", "США", (40, 312, 180, 25), "Автомобили США"),
]

# Label position -> text.
MAIN_LABELS = {
    (128, 0): HEADING,
    (40, 48): "АВТОМОБИЛИ",
    (280, 48): "МОТОЦИКЛЫ",
    (128, 184): "СТРАНЫ ПРОИЗВОДИТЕЛИ",
}
MAIN_PICTURES = [(43, 88, 180, 90), (280, 88, 180, 90)]


# ---- the category windows ----------------------------------------------------------------

Exhibit = catalog.Exhibit
Brand = collections.namedtuple("Brand", "text rect rows")
Category = collections.namedtuple(
    "Category",
    "window caption opened_by intro intro_box title title_at title_lines row_boxes brands")


def brands_of(window):
    """A category window's brand buttons, left to right, and what each shows."""
    controls = catalog.window_controls()[window]
    return [Brand(controls[e.button].text, controls[e.button].rect, e.rows)
            for e in catalog.entries() if e.window == window]


# The row boxes of a category window, rows 1 to 4 top to bottom; GER, FRA and USSR share them.
_ROWS = [(112, 96, 178, 90), (112, 184, 180, 90), (112, 272, 178, 90), (112, 360, 178, 90)]

# Each row's three text lines: (left, offset of its top from the row's top).
ROW_LINES = [
    [(316, 16), (292, 38), (299, 62)],
    [(314, 16), (290, 38), (297, 62)],
    [(312, 16), (288, 38), (295, 62)],
    [(316, 16), (292, 38), (299, 62)],
]
ROW_TOPS = [96, 184, 272, 360]


def row_line_positions(row):
    """The (left, top) of the three text lines of row 0..3."""
    return [(left, ROW_TOPS[row] + offset) for left, offset in ROW_LINES[row]]


CATEGORIES = [
    Category(
        "TFormGER", "Автомобили Германии", "AGER", "intro_ger.jpg", (8, 144, 485, 328),
        "Автомобили Германии", (40, 81), 1, _ROWS,
        brands_of("TFormGER")),
    Category(
        "TFormITUK", "Автомобили Италии и Великобритании", "AIT", "intro_ituk.jpg", (8, 200, 485, 328),
        "             Автомобили \r\nИталии и Великобритании", (8, 88), 2,
        [(112, 96, 178, 90), (111, 184, 178, 90), (112, 272, 180, 90), (112, 360, 178, 90)],
        brands_of("TFormITUK")),
    Category(
        "TFormFRA", "Автомобили Франции", "AFR", "intro_fra.jpg", (8, 144, 485, 328),
        "Автомобили Франции", (56, 80), 1, _ROWS,
        brands_of("TFormFRA")),
    Category(
        "TFormUSA", "Автомобили США", "AUSA", "intro_usa.jpg", (8, 144, 485, 328),
        "Автомобили США", (88, 81), 1,
        [(112, 96, 178, 90), (112, 184, 180, 90), (112, 272, 178, 90), (111, 360, 178, 90)],
        brands_of("TFormUSA")),
    Category(
        "TFormUSSA", "Автомобили СССР", "AUSSA", "intro_ussa.jpg", (8, 144, 485, 328),
        "Автомобили СССР", (88, 81), 1, _ROWS,
        brands_of("TFormUSSA")),
]


def category(caption):
    return next(c for c in CATEGORIES if c.caption == caption)


def all_brands():
    """(category, brand) for every brand, window by window, left to right."""
    return [(c, b) for c in CATEGORIES for b in c.brands]


# ---- the motorcycles window --------------------------------------------------------------

MOTORCYCLES = "Мотоциклы"

Motorcycle = collections.namedtuple("Motorcycle", "picture box lines")

# Top to bottom on screen. Box B is made after box A and overlaps A's last rows.
# Lines: ((left, top), text); "CCCР" begins with three Latin letters C.
MOTORCYCLE_ROWS = [
    Motorcycle("moto_a.jpg", (16, 64, 194, 106), [
        ((216, 80), "Модель: Harley-Davidson WLA 42"), ((216, 96), "Страна: США"),
        ((216, 112), "Год выпуска: 1942")]),
    Motorcycle("moto_b.jpg", (16, 160, 194, 106), [
        ((216, 192), "Модель: М-72"), ((216, 208), "Страна: CCCР"), ((216, 224), "Год выпуска: 1942")]),
    Motorcycle("moto_c.jpg", (16, 264, 194, 98), [
        ((216, 288), "Модель: BMW R71"), ((216, 304), "Страна: Германия"),
        ((216, 320), "Год выпуска: 1938")]),
    Motorcycle("moto_d.jpg", (16, 368, 192, 98), [
        ((216, 392), "Модель: ИМЗ М-52С"), ((216, 408), "Страна: CCCР"),
        ((216, 424), "Год выпуска: 1954")]),
]

# Every caption, with the window's buttons in tab order (the back button last).
TAB_ORDERS = {MAIN: [b.text for b in MAIN_BUTTONS]}
TAB_ORDERS.update({c.caption: [b.text for b in c.brands] + [BACK_TEXT] for c in CATEGORIES})
TAB_ORDERS[MOTORCYCLES] = [BACK_TEXT]

WINDOW_CAPTIONS = [MAIN] + [c.caption for c in CATEGORIES] + [MOTORCYCLES]
