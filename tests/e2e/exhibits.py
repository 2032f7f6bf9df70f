"""What a visitor finds in the exhibition: the seven windows, their controls and texts, and what
each brand button shows. Positions are (left, top, width, height) in client coordinates.

The texts are written out here once more, on purpose: they are what the visitor must see, not
what the program happens to hold.
"""

import collections
import os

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

Exhibit = collections.namedtuple("Exhibit", "photograph model year body")
Brand = collections.namedtuple("Brand", "text rect rows")
Category = collections.namedtuple(
    "Category", "caption opened_by intro intro_box title title_at title_lines row_boxes brands")


def _exhibit(photograph, model, year, body):
    return Exhibit(photograph, model, year, body)


CLEARED = None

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
        "Автомобили Германии", "AGER", "intro_ger.jpg", (8, 144, 485, 328),
        "Автомобили Германии", (40, 81), 1, _ROWS,
        [
            Brand("BMW", (32, 64, 105, 25), [
                _exhibit("auto\\bmw\\2.jpg", "Модель: BMW DIXI DA3 Wartburg", "Год выпуска: 1934", "Тип кузова: РОДСТЕР"),
                _exhibit("auto\\bmw\\7.jpg", "Модель: BMW-326", "Год выпуска: 1939", "Тип кузова: КУПЕ"),
                _exhibit("auto\\bmw\\4.jpg", "Модель: BMW CS-2", "Год выпуска: 1973", "Тип кузова: СЕДАН"),
                _exhibit("auto\\bmw\\5.jpg", "Модель: BMW Isetta", "Год выпуска: 1955", "Тип кузова: МИКРО"),
            ]),
            Brand("HORCH", (144, 64, 105, 25), [
                _exhibit("auto\\horch\\1.jpg", "Модель: Horch 851", "Год выпуска: 1938", "Тип кузова: СЕДАН"),
                _exhibit("auto\\horch\\3.jpg", "Модель: Horch 930V", "Год выпуска: 1939", "Тип кузова: РОДСТЕР"),
                _exhibit("auto\\horch\\2.jpg", "Модель: Horch 853A", "Год выпуска: 1938", "Тип кузова: КАБРИОЛЕТ"),
                _exhibit("auto\\horch\\4.jpg", "Модель: Horch 830BL", "Год выпуска: 1938", "Тип кузова: КАБРИОЛЕТ"),
            ]),
            Brand("Mercedes-Benz ", (256, 64, 105, 25), [
                _exhibit("auto\\mercedes-benz\\1.jpg", "Модель: Mercedes-Benz 540K", "Год выпуска: 1936", "Тип кузова: КУПЕ"),
                _exhibit("auto\\mercedes-benz\\3.jpg", "Модель: Mercedes-Benz 170 V", "Год выпуска: 1936", "Тип кузова: КАБРИОЛЕТ"),
                _exhibit("auto\\mercedes-benz\\2.jpg", "Модель: Mercedes-Benz 170", "Год выпуска: 1931", "Тип кузова: КАБРИОЛЕТ"),
                CLEARED,
            ]),
            Brand("Разное", (368, 64, 105, 25), [
                _exhibit("auto\\ger\\1.jpg", "Модель: DKW F7", "Год выпуска: 1936", "Тип кузова: КАБРИОЛЕТ"),
                _exhibit("auto\\ger\\3.jpg", "Модель: Adler Trumpf Junior", "Год выпуска: 1937", "Тип кузова: КАБРИОЛЕТ"),
                _exhibit("auto\\ger\\2.jpg", "Модель: Wanderer W 52", "Год выпуска: 1937", "Тип кузова: СЕДАН"),
                _exhibit("auto\\ger\\4.jpg", "Модель: BMW-327 Sport Cabriolet", "Год выпуска: 1937", "Тип кузова: КУПЕ"),
            ]),
        ]),
    Category(
        "Автомобили Италии и Великобритании", "AIT", "intro_ituk.jpg", (8, 200, 485, 328),
        "             Автомобили \r\nИталии и Великобритании", (8, 88), 2,
        [(112, 96, 178, 90), (111, 184, 178, 90), (112, 272, 180, 90), (112, 360, 178, 90)],
        [
            Brand("Fiat", (96, 64, 105, 25), [
                _exhibit("auto\\fiat\\1.jpg", "Модель: Fiat 130", "Год выпуска: 1969", "Тип кузова: СЕДАН"),
                _exhibit("auto\\fiat\\2.jpg", "Модель: Fiat 600", "Год выпуска: 1964", "Тип кузова: ХЕТЧБЭК"),
                CLEARED, CLEARED,
            ]),
            # "6С", "8С" and the last "В" are Cyrillic letters; "6C 2300B" is Latin.
            Brand("Alfa Romeo", (208, 64, 105, 25), [
                _exhibit("auto\\ar\\1.jpg", "Модель: Alfa Romeo 6C 2300B", "Год выпуска: 1938", "Тип кузова: СПАЙДЕР"),
                _exhibit("auto\\ar\\2.jpg", "Модель: Alfa Romeo 6\u0421 2500", "Год выпуска: 1939", "Тип кузова: СЕДАН"),
                _exhibit("auto\\ar\\3.jpg", "Модель: Alfa Romeo 8\u0421 2900 \u0412", "Год выпуска: 1938", "Тип кузова: СПАЙДЕР"),
                _exhibit("auto\\ar\\4.jpg", "Модель: Alfa Romeo 2500 S.S", "Год выпуска: 1940", "Тип кузова: СЕДАН"),
            ]),
            Brand("Jaguar ", (320, 64, 105, 25), [
                _exhibit("auto\\jag\\1.jpg", "Модель: Jaguar XK 120", "Год выпуска: 1949", "Тип кузова: РОДСТЕР"),
                _exhibit("auto\\jag\\2.jpg", "Модель: Jaguar, type E", "Год выпуска: 1965", "Тип кузова: РОДСТЕР"),
                CLEARED, CLEARED,
            ]),
        ]),
    Category(
        "Автомобили Франции", "AFR", "intro_fra.jpg", (8, 144, 485, 328),
        "Автомобили Франции", (56, 80), 1, _ROWS,
        [
            Brand("Delahaye", (144, 64, 105, 25), [
                _exhibit("auto\\dela\\1.jpg", "Модель: Delahaye 135MS", "Год выпуска: 1939", "Тип кузова: РОДСТЕР"),
                _exhibit("auto\\dela\\3.jpg", "Модель: Delahaye 135M", "Год выпуска: 1947", "Тип кузова: КАБРИОЛЕТ"),
                _exhibit("auto\\dela\\2.jpg", "Модель: Delahaye 175", "Год выпуска: 1948", "Тип кузова: КАБРИОЛЕТ"),
                CLEARED,
            ]),
            Brand("Разное", (256, 64, 105, 25), [
                _exhibit("auto\\france\\1.jpg", "Модель: Peugeot 309", "Год выпуска: 1990", "Тип кузова: ХЕТЧБЭК"),
                _exhibit("auto\\france\\2.jpg", "Модель: Hotchkiss AM 4", "Год выпуска: 1930", "Тип кузова: СЕДАН"),
                CLEARED, CLEARED,
            ]),
        ]),
    Category(
        "Автомобили США", "AUSA", "intro_usa.jpg", (8, 144, 485, 328),
        "Автомобили США", (88, 81), 1,
        [(112, 96, 178, 90), (112, 184, 180, 90), (112, 272, 178, 90), (111, 360, 178, 90)],
        [
            Brand("Ford", (88, 64, 105, 25), [
                _exhibit("auto\\ford\\1.jpg", "Модель: Ford Falcon", "Год выпуска: 1960", "Тип кузова: СЕДАН"),
                _exhibit("auto\\ford\\2.jpg", "Модель: Ford T", "Год выпуска: 1908", "Тип кузова: КАБРИОЛЕТ"),
                CLEARED, CLEARED,
            ]),
            Brand("Разное 1", (200, 64, 105, 25), [
                _exhibit("auto\\usa\\1.jpg", "Модель: Chrysler CM6", "Год выпуска: 1931", "Тип кузова: КУПЕ"),
                _exhibit("auto\\usa\\3.jpg", "Модель: Buick 44", "Год выпуска: 1929", "Тип кузова: РОДСТЕР"),
                _exhibit("auto\\usa\\2.jpg", "Модель: LOZIER 77", "Год выпуска: 1913", "Тип кузова: ФАЭТОН"),
                CLEARED,
            ]),
            Brand("Разное 2", (312, 64, 105, 25), [
                _exhibit("auto\\usa\\4.jpg", "Модель: Packard De Luxe 8 Coupe", "Год выпуска: 1932", "Тип кузова: КУПЕ"),
                _exhibit("auto\\usa\\6.jpg", "Модель: Willys MB", "Год выпуска: 1932", "Тип кузова: РАНЭБАУТ"),
                _exhibit("auto\\usa\\5.jpg", "Модель: Cadillac V16", "Год выпуска: 1930", "Тип кузова: ФАЭТОН"),
                CLEARED,
            ]),
        ]),
    Category(
        "Автомобили СССР", "AUSSA", "intro_ussa.jpg", (8, 144, 485, 328),
        "Автомобили СССР", (88, 81), 1, _ROWS,
        [
            # "ЗИЛ-117ВЕ", "М20" and "М21" are Cyrillic throughout.
            Brand("ЗИЛ", (80, 64, 105, 25), [
                _exhibit("auto\\zil\\1.jpg", "Модель: ЗИЛ-111Д", "Год выпуска: 1964", "Тип кузова: КАБРИОЛЕТ"),
                _exhibit("auto\\zil\\3.jpg", "Модель: ЗИЛ-117\u0412\u0415", "Год выпуска: 1975", "Тип кузова: КАБРИОЛЕТ"),
                _exhibit("auto\\zil\\2.jpg", "Модель: ЗИЛ-114", "Год выпуска: 1967", "Тип кузова: ЛИМУЗИН"),
                _exhibit("auto\\zil\\4.jpg", "Модель: ЗИЛ-41047", "Год выпуска: 1995", "Тип кузова: ЛИМУЗИН"),
            ]),
            Brand("ЗИС", (200, 64, 105, 25), [
                _exhibit("auto\\zas\\1.jpg", "Модель: ЗИС 115", "Год выпуска: 1949", "Тип кузова: ЛИМУЗИН"),
                _exhibit("auto\\zas\\3.jpg", "Модель: ЗИС 110 П", "Год выпуска: 1956", "Тип кузова: ФАЭТОН"),
                _exhibit("auto\\zas\\2.jpg", "Модель: ЗИС 110 Б", "Год выпуска: 1950", "Тип кузова: ФАЭТОН"),
                CLEARED,
            ]),
            Brand("ГАЗ", (320, 64, 105, 25), [
                _exhibit("auto\\gaz\\4.jpg", "Модель: ГАЗ-12 \"ЗиМ\"", "Год выпуска: 1948", "Тип кузова: СЕДАН"),
                _exhibit("auto\\gaz\\2.jpg", "Модель: ГАЗ \u041c20 \"Победа\"", "Год выпуска: 1946", "Тип кузова: ФАСТБЭК"),
                _exhibit("auto\\gaz\\3.jpg", "Модель: ГАЗ \u041c21 \"Волга\"", "Год выпуска: 1956", "Тип кузова: СЕДАН"),
                _exhibit("auto\\gaz\\6.jpg", "Модель: ГАЗ-67Б", "Год выпуска: 1942", "Тип кузова: РАНЭБАУТ"),
            ]),
        ]),
]


def category(caption):
    return next(c for c in CATEGORIES if c.caption == caption)


def all_brands():
    """(category, brand) for all fifteen brands, window by window, left to right."""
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
