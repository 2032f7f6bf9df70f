/*
 * Softens an image in place with repeated box averages, and builds a flipped copy of a layer. The
 * blur runs one line routine along rows and then columns, which differ only in pixel step, and
 * reuses one scratch buffer. The flip leaves its input alone.
 */
#include "imagefilters.h"

#include <QPainter>

#include <algorithm>

#include <vector>

namespace imagefilters {
namespace {

// One sliding-window box pass over `count` pixels spaced `step` apart.
void boxPass(QRgb* first, int count, int step, int radius, std::vector<QRgb>& scratch)
{
    // The pass overwrites the line while old values are still needed, so it reads from a copy.
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        scratch[static_cast<std::size_t>(i)] = first[i * step];

    // Indexes past either end read the end pixel, keeping the window full: with radius 1, the
    // values 0, 0, 90 become 0, 30, 60.
    auto pixel = [&](int i) {
        return scratch[static_cast<std::size_t>(std::clamp(i, 0, count - 1))];
    };
    const int window = 2 * radius + 1;
    int a = 0, r = 0, g = 0, b = 0;
    for (int i = -radius; i <= radius; ++i) {
        const QRgb p = pixel(i);
        a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
    }
    for (int i = 0; i < count; ++i) {
        first[i * step] = qRgba(r / window, g / window, b / window, a / window);
        const QRgb leaving = pixel(i - radius);
        const QRgb entering = pixel(i + radius + 1);
        a += qAlpha(entering) - qAlpha(leaving);
        r += qRed(entering) - qRed(leaving);
        g += qGreen(entering) - qGreen(leaving);
        b += qBlue(entering) - qBlue(leaving);
    }
}

} // namespace

void blur(QImage& image, int radius)
{
    if (radius <= 0 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied &&
        image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    // Halving rounds down but stays above zero: radius 5 gives 2, a window of five pixels, and
    // radius 1 still gives 1.
    const int boxRadius = std::max(1, radius / 2);
    std::vector<QRgb> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            boxPass(pixels + y * stride, width, 1, boxRadius, scratch);
        for (int x = 0; x < width; ++x)
            boxPass(pixels + x, height, stride, boxRadius, scratch);
    }
}

// Row y is first flipped to height - 1 - y. With height 100 and mirrorY 80, row 70 becomes 29 and
// is drawn at 61 + 29 = 90; rows that land outside the layer are cut off.
QImage mirroredAbout(const QImage& layer, int mirrorY)
{
    QImage mirrored(layer.size(), QImage::Format_ARGB32_Premultiplied);
    mirrored.fill(Qt::transparent);
    QPainter painter(&mirrored);
    // Row y of the layer lands on row 2 * mirrorY - y.
    painter.drawImage(QPoint(0, 2 * mirrorY - layer.height() + 1), layer.mirrored(false, true));
    return mirrored;
}

} // namespace imagefilters
