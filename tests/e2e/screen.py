"""Reading a window's pixels: where pictures are drawn, where text is, what is empty.

Nothing here can read text; what it can tell is whether an area holds anything but the window
background. Photographs are recognised by comparing block averages with a thumbnail that
ImageMagick makes of the photograph file.
"""

import functools
import shutil
import struct
import subprocess

import desktop
import exhibits

# A point of the client area that nothing covers in any window (bottom left corner).
_BACKGROUND_POINT = (2, -3)
# The text lines of the default font fit in this many pixel rows from the label's top.
TEXT_LINE_HEIGHT = 17
# ... and those of the 40-pixel titles and headings in this many.
BIG_LINE_HEIGHT = 50
# Side of the square blocks whose averages are compared when recognising a photograph.
BLOCK = 6
# Two block-average comparisons closer than this (per channel, 0..255) are a tie.
LIKENESS = 1.0


def missing_tools():
    return [tool for tool in ("convert",) if shutil.which(tool) is None]


def jpeg_size(path):
    """(width, height) from a JPEG file's frame header."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"\xff\xd8":
        raise ValueError(f"{path} is not a JPEG file")
    pos = 2
    while pos + 4 <= len(data):
        if data[pos] != 0xFF:
            raise ValueError(f"{path}: no marker at {pos}")
        marker = data[pos + 1]
        if marker == 0xFF:  # fill byte
            pos += 1
            continue
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            height, width = struct.unpack(">HH", data[pos + 5:pos + 9])
            return width, height
        pos += 2 + length
    raise ValueError(f"{path}: no frame header")


def drawn_size(picture, box):
    """The size a picture is drawn at in a box: shrunk to fit keeping its proportions (whole
    pixels, rounded down), never enlarged."""
    pw, ph = picture
    bw, bh = box
    if pw <= bw and ph <= bh:
        return pw, ph
    w, h = bw, ph * bw // pw
    if h > bh:
        h, w = bh, pw * bh // ph
    return w, h


def drawn_rect(picture_file, box):
    """Where a box (left, top, width, height) draws the picture in this file."""
    left, top, bw, bh = box
    return (left, top) + drawn_size(jpeg_size(picture_file), (bw, bh))


@functools.lru_cache(maxsize=None)
def thumbnail(path, width, height, sample=False):
    """The picture in this file at width x height, as a desktop.Screenshot. sample=True picks
    pixels (as an unsmoothed drawing does) rather than averaging them."""
    resize = ["-sample" if sample else "-scale", f"{width}x{height}!"]
    data = subprocess.run(
        ["convert", "-define", f"jpeg:size={2 * width}x{2 * height}", path, *resize, "-depth", "8",
         "ppm:-"],
        stdin=subprocess.DEVNULL, capture_output=True, check=True, timeout=desktop.TOOL_TIMEOUT).stdout
    return desktop.Screenshot.from_ppm(data)


def _contains(rect, x, y):
    left, top, width, height = rect
    return left <= x < left + width and top <= y < top + height


def text_band(left, top, lines=1, height=TEXT_LINE_HEIGHT, right=500):
    """The area a left-aligned label's text can take: from its left to the window's edge."""
    return (left, top, right - left, height * lines)


class ClientView:
    """One screenshot, seen through a window's client area."""

    def __init__(self, shot, client):
        self.shot = shot
        self.client = desktop.Geometry(*client)
        bx, by = _BACKGROUND_POINT
        self.background = self.pixel(bx % self.client.width, by % self.client.height)
        self._bg3 = bytes(self.background)

    def pixel(self, x, y):
        return self.shot.pixel(self.client.x + x, self.client.y + y)

    def line(self, y, left, right):
        """Raw RGB bytes of client pixels left..right-1 of line y."""
        return self.shot.row(self.client.y + y, self.client.x + left, self.client.x + right)

    def _ink_columns(self, y, left, right):
        """The columns of line y, left..right-1, whose pixel is not the background."""
        data = self.line(y, left, right)
        if data == self._bg3 * (right - left):
            return []
        bg = self._bg3
        return [left + i // 3 for i in range(0, len(data), 3) if data[i:i + 3] != bg]

    def has_ink(self, rect):
        left, top, width, height = rect
        return any(self._ink_columns(y, left, left + width) for y in range(top, top + height))

    def stray_ink(self, allowed, area=None, limit=5):
        """Up to `limit` points of `area` (the whole client area by default) that are not the
        background although no rect of `allowed` holds them, and how many there are."""
        left, top, width, height = area or (0, 0, self.client.width, self.client.height)
        found, count = [], 0
        for y in range(top, top + height):
            for x in self._ink_columns(y, left, left + width):
                if not any(_contains(r, x, y) for r in allowed):
                    count += 1
                    if len(found) < limit:
                        found.append((x, y))
        return found, count

    def bare_lines(self, rect):
        """The lines and the columns of rect that hold nothing but background. A drawn picture
        has none: its edges are where the background begins."""
        left, top, width, height = rect
        columns = set()
        bare_rows = []
        for y in range(top, top + height):
            ink = self._ink_columns(y, left, left + width)
            if not ink:
                bare_rows.append(y)
            columns.update(ink)
        bare_columns = [x for x in range(left, left + width) if x not in columns]
        return bare_rows, bare_columns

    def block_means(self, rect):
        """Average colour of each BLOCK x BLOCK block of rect (the last blocks may be smaller)."""
        left, top, width, height = rect
        return _block_means(lambda x, y: self.pixel(left + x, top + y), width, height)

    def differences(self, rect, picture_files):
        """For each file, the mean difference per colour channel (0..255) between what rect
        shows and the picture shrunk to rect's size, compared block by block."""
        _, _, width, height = rect
        ours = self.block_means(rect)
        scores = {}
        for picture_file in picture_files:
            theirs = _thumbnail_means(picture_file, width, height)
            total = sum(abs(a - b) for p, q in zip(ours, theirs) for a, b in zip(p, q))
            scores[picture_file] = total / (3 * len(ours))
        return scores

    def line_difference(self, rect, picture_file, picture_size, first_row):
        """Mean difference per channel between rect's lines and lines first_row.. of the picture
        drawn (unsmoothed) at picture_size."""
        left, top, width, height = rect
        small = thumbnail(picture_file, *picture_size, sample=True)
        total = 0
        for y in range(height):
            for x in range(width):
                total += sum(abs(a - b) for a, b in zip(self.pixel(left + x, top + y),
                                                        small.pixel(x, first_row + y)))
        return total / (3 * width * height)


@functools.lru_cache(maxsize=None)
def _thumbnail_means(picture_file, width, height):
    return _block_means(thumbnail(picture_file, width, height).pixel, width, height)


def _block_means(pixel, width, height):
    means = []
    for by in range(0, height, BLOCK):
        for bx in range(0, width, BLOCK):
            xs = range(bx, min(bx + BLOCK, width))
            ys = range(by, min(by + BLOCK, height))
            sums = [0, 0, 0]
            for y in ys:
                for x in xs:
                    for i, v in enumerate(pixel(x, y)):
                        sums[i] += v
            n = len(xs) * len(ys)
            means.append(tuple(s / n for s in sums))
    return means


class Expectation:
    """What a window should show: pictures drawn exactly over given rects, text somewhere in
    given bands, anything at all in other allowed areas (buttons), and background elsewhere."""

    def __init__(self):
        self.pictures = []  # (what, rect, picture file or None)
        self.texts = []     # (what, band)
        self.allowed = []   # (what, rect)

    def picture(self, what, rect, picture_file=None, candidates=()):
        self.pictures.append((what, rect, picture_file, tuple(candidates)))
        return self

    def text(self, what, band):
        self.texts.append((what, band))
        return self

    def allow(self, what, rect):
        self.allowed.append((what, rect))
        return self

    def problems(self, view):
        """What the view shows otherwise, as a list of sentences; empty when all is as expected."""
        found = []
        allowed = ([r for _, r, _, _ in self.pictures] + [b for _, b in self.texts]
                   + [r for _, r in self.allowed])
        stray, count = view.stray_ink(allowed)
        if count:
            found.append(f"{count} pixels that should show the background do not, e.g. at {stray}")
        for what, rect, picture_file, candidates in self.pictures:
            bare_rows, bare_columns = view.bare_lines(rect)
            if bare_rows or bare_columns:
                found.append(f"{what} does not cover its rect {rect}: background lines "
                             f"{_span(bare_rows)}, columns {_span(bare_columns)}")
                continue
            if picture_file and candidates:
                scores = view.differences(rect, set(candidates) | {picture_file})
                best = min(scores, key=scores.get)
                # Pictures that look alike (within a rounding of the averages) are not told apart.
                if scores[picture_file] > scores[best] + LIKENESS:
                    found.append(f"{what} looks like {best} (difference {scores[best]:.1f}) more "
                                 f"than like {picture_file} ({scores[picture_file]:.1f})")
        for what, band in self.texts:
            if not view.has_ink(band):
                found.append(f"{what}: nothing in {band}")
        return found


def _span(values):
    if not values:
        return "none"
    return f"{values[0]}..{values[-1]} ({len(values)})"


# ---- what the windows show -----------------------------------------------------------------

def _category_frame(category):
    """What a category window always shows: its heading and its buttons."""
    expected = Expectation().allow("heading", text_band(128, 8, height=BIG_LINE_HEIGHT))
    for brand in category.brands:
        expected.allow(f"button {brand.text!r}", brand.rect)
    return expected.allow("back button", exhibits.BACK_BUTTON)


def category_before_choice(category):
    """A category window before its first brand choice: the title over the intro picture."""
    expected = _category_frame(category)
    left, top = category.title_at
    expected.text("title", text_band(left, top, category.title_lines, BIG_LINE_HEIGHT))
    return expected.picture("intro picture",
                            drawn_rect(exhibits.embedded(category.intro), category.intro_box))


def category_photographs(category, exhibition):
    return [exhibits.photograph_file(exhibition, e.photograph)
            for b in category.brands for e in b.rows if e]


def category_rows(category, rows, exhibition, expected=None):
    """A category window whose rows show these exhibits (None: a cleared row) and nothing else."""
    expected = expected or _category_frame(category)
    candidates = category_photographs(category, exhibition)
    for row, exhibit in enumerate(rows):
        if exhibit is None:
            continue
        photograph = exhibits.photograph_file(exhibition, exhibit.photograph)
        expected.picture(f"row {row + 1} ({exhibit.photograph})",
                         drawn_rect(photograph, category.row_boxes[row]), photograph, candidates)
        for line, (left, top) in zip((exhibit.model, exhibit.year, exhibit.body),
                                     exhibits.row_line_positions(row)):
            expected.text(f"row {row + 1} text {line!r}", text_band(left, top))
    return expected


def motorcycles():
    """The motorcycles window: four pictures with three text lines each."""
    expected = (Expectation().allow("heading", text_band(128, 8, height=BIG_LINE_HEIGHT))
                .allow("back button", exhibits.BACK_BUTTON))
    files = [exhibits.embedded(m.picture) for m in exhibits.MOTORCYCLE_ROWS]
    for moto, picture_file in zip(exhibits.MOTORCYCLE_ROWS, files):
        expected.picture(moto.picture, drawn_rect(picture_file, moto.box), picture_file, files)
        for (left, top), line in moto.lines:
            expected.text(f"text {line!r}", text_band(left, top))
    return expected
