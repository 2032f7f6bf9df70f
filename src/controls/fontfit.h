#pragma once

#include <QFont>
#include <QString>

class QWidget;

#include <functional>
#include <optional>

// Choosing a smaller size of a face for a text that does not fit its room.
namespace fontfit {

// Below this a text is no longer readable; a text that does not fit even at this size is drawn
// at it all the same. A font asked for at this size or below is never changed.
inline constexpr int smallestPixelSize = 7;

// Whether the text, drawn in this font, fits its room.
using Fits = std::function<bool(const QFont&)>;

// Nothing when the text fits in `font` as it is, or when `font` is no larger than
// smallestPixelSize; otherwise the largest whole pixel size of the same face at which it fits,
// and smallestPixelSize when none does.
std::optional<int> smallerPixelSize(const QFont& font, const Fits& fits);

// Gives the widget `requested` when its text fits in it, and otherwise the same face at the
// largest size that fits. `shrunk` says whether the widget has a smaller size now; while it
// has not, its font is not touched at all. Returns whether it has one afterwards.
[[nodiscard]] bool fitFont(QWidget& widget, const QFont& requested, bool shrunk, const Fits& fits);

// Calls `refit` after every change of the font that `widget` takes from its parent, which Qt
// hands on first. A widget hears of such a change itself only when it alters the font the
// widget ends up with: while a fitted pixel size stands, a new size alone goes unheard, so a
// shrunk text would never grow back when the desktop's font gets smaller.
void refitOnParentFontChange(QWidget& widget, std::function<void()> refit);

// The whole pixels a line of text takes from the pen's start: its advance, or its glyphs where
// they reach further.
int occupiedWidth(const QFont& font, const QString& line);

// How far right of the pen's start the glyphs of a line of text reach, in whole pixels.
int inkRight(const QFont& font, const QString& line);

} // namespace fontfit
