#include "controls/fontfit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace fontfit {

std::optional<int> smallerPixelSize(const QFont& font, const Fits& fits)
{
    const int asked = QFontInfo(font).pixelSize();
    if (asked <= smallestPixelSize || fits(font))
        return std::nullopt;
    QFont smaller = font;
    for (int pixels = asked - 1; pixels > smallestPixelSize; --pixels) {
        smaller.setPixelSize(pixels);
        if (fits(smaller))
            return pixels;
    }
    return smallestPixelSize;
}

void fitFont(QWidget& widget, const QFont& requested, bool& shrunk, const Fits& fits)
{
    if (shrunk) {
        widget.setFont(requested);
        shrunk = false;
    }
    if (const auto pixels = smallerPixelSize(widget.font(), fits)) {
        QFont smaller = requested;
        smaller.setPixelSize(*pixels);
        widget.setFont(smaller);
        shrunk = true;
    }
}

int extent(const QFont& font, const QString& line)
{
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.boundingRect(line);
    return int(std::ceil(std::max(metrics.horizontalAdvance(line), ink.right()) -
                         std::min(0.0, ink.left())));
}

int inkRight(const QFont& font, const QString& line)
{
    return int(std::ceil(QFontMetricsF(font).boundingRect(line).right()));
}

} // namespace fontfit
