"""What the program holds of the exhibition, read from its sources for the desktop tests: the
catalog's entries (src/catalog/catalog.cpp) and the controls of the window definitions
(src/*/*.ui). The widget tests hold both against the exhibition's own table; a brand or a window
added there is found here without a word.
"""

import collections
import functools
import glob
import os
import re
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.normpath(os.path.join(HERE, "..", "..", "src"))
CATALOG_SOURCE = os.path.join(SOURCES, "catalog", "catalog.cpp")

Entry = collections.namedtuple("Entry", "window button fill_order rows")
Exhibit = collections.namedtuple("Exhibit", "photograph model year body")
Control = collections.namedtuple("Control", "kind text rect")

ROWS = 4
_TABLE = re.compile(r"\bkEntries\[\] = \{(.*?)\n\};", re.S)
_TOKEN = re.compile(r'"((?:[^"\\\n]|\\.)*)"|(Brand::\w+|\bexhibit\b|\bcleared\b|\b[AB]\b)')
_ESCAPE = re.compile(r"\\(u[0-9a-fA-F]{4}|.)")


class CatalogFormError(ValueError):
    pass


def _unescape(literal):
    def one(match):
        escape = match.group(1)
        if escape[0] == "u":
            return chr(int(escape[1:], 16))
        if escape in ('"', "\\"):
            return escape
        raise CatalogFormError(f"unknown escape \\{escape} in {literal!r}")
    return _ESCAPE.sub(one, literal)


def read_entries(source):
    """The entries of a catalog source's table, in its order. Raises CatalogFormError where the
    table is not one Brand::…, window, button, fill order and four rows (exhibit and its four
    strings, or cleared) an entry."""
    table = _TABLE.search(source)
    if not table:
        raise CatalogFormError("no kEntries table")
    lines = [line for line in table.group(1).splitlines() if not line.lstrip().startswith("//")]
    tokens = [("word", word) if word else ("text", _unescape(text))
              for text, word in _TOKEN.findall("\n".join(lines))]
    position = 0

    def take(kind, what):
        nonlocal position
        if position >= len(tokens) or tokens[position][0] != kind:
            found = tokens[position][1] if position < len(tokens) else "the end"
            raise CatalogFormError(f"expected {what}, found {found!r}")
        position += 1
        return tokens[position - 1][1]

    entries = []
    while position < len(tokens):
        if not take("word", "Brand::…").startswith("Brand::"):
            raise CatalogFormError(f"expected Brand::…, found {tokens[position - 1][1]!r}")
        window, button = take("text", "the window class"), take("text", "the button")
        fill_order = take("word", "the fill order")
        if fill_order not in ("A", "B"):
            raise CatalogFormError(f"fill order {fill_order!r}")
        rows = []
        for _ in range(ROWS):
            word = take("word", "exhibit or cleared")
            if word == "cleared":
                rows.append(None)
            elif word == "exhibit":
                rows.append(Exhibit(*(take("text", "an exhibit's text") for _ in Exhibit._fields)))
            else:
                raise CatalogFormError(f"expected exhibit or cleared, found {word!r}")
        entries.append(Entry(window, button, fill_order, rows))
    return entries


@functools.cache
def entries():
    """The program's catalog entries, window by window, buttons left to right."""
    with open(CATALOG_SOURCE, encoding="utf-8") as source:
        return read_entries(source.read())


def photographs():
    """Every photograph the catalog names, as the program names it ("auto\\bmw\\2.jpg")."""
    return sorted(row.photograph for e in entries() for row in e.rows if row)


def read_controls(definition):
    """A window definition's (.ui text) class name and its controls by name."""
    root = ElementTree.fromstring(definition)
    controls = {}
    for widget in root.iter("widget"):
        rect = widget.find("property[@name='geometry']/rect")
        text = widget.find("property[@name='text']/string")
        controls[widget.get("name")] = Control(
            widget.get("class"),
            text.text or "" if text is not None else None,
            tuple(int(rect.find(side).text) for side in ("x", "y", "width", "height"))
            if rect is not None else None)
    return root.findtext("class"), controls


@functools.cache
def window_controls():
    """Each window class's controls by name, from the window definitions."""
    windows = {}
    for path in sorted(glob.glob(os.path.join(SOURCES, "*", "*.ui"))):
        with open(path, encoding="utf-8") as definition:
            window_class, controls = read_controls(definition.read())
        windows[window_class] = controls
    return windows
