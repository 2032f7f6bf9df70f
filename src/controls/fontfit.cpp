#include "controls/fontfit.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace fontfit {

std::optional<int> smallerPixelSize(const QFont& font, const Fits& fits)
{
    if (fits(font))
        return std::nullopt;
    QFont smaller = font;
    for (int pixels = QFontInfo(font).pixelSize() - 1; pixels > smallestPixelSize; --pixels) {
        smaller.setPixelSize(pixels);
        if (fits(smaller))
            return pixels;
    }
    return smallestPixelSize;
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
