#include "iconset.h"

#include "emblempainter.h"
#include "icowriter.h"
#include "outputdirectory.h"

#include <QPainter>

namespace {

// The window's logo is one 212 x 70 image, the size its frame shows it at.
constexpr QSize kLogoSize(212, 70);

// Windows picks from these; 256 is kept as PNG, as the shell expects.
constexpr int kBadgeSizes[] = {256, 128, 64, 48, 32, 16};

} // namespace

QImage IconSet::badge(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    EmblemPainter::paintBadge(p, QRectF(0, 0, size, size));
    return image;
}

QImage IconSet::logo()
{
    QImage image(kLogoSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    EmblemPainter::paintLogo(p, QRectF(QPointF(0, 0), kLogoSize));
    return image;
}

bool IconSet::writeAll(OutputDirectory& output)
{
    IcoWriter application;
    for (const int size : kBadgeSizes)
        application.add(badge(size),
                        size >= 256 ? IcoWriter::Storage::Png : IcoWriter::Storage::Bitmap);
    IcoWriter window;
    window.add(logo(), IcoWriter::Storage::Bitmap);

    const bool applicationWritten =
        output.write(QStringLiteral("resources/icons/mainicon.ico"), application.bytes());
    const bool windowWritten =
        output.write(QStringLiteral("resources/icons/window.ico"), window.bytes());
    return applicationWritten && windowWritten;
}
