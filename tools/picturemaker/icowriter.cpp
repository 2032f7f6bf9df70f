#include "icowriter.h"

#include <QBuffer>

#include <cstdint>

namespace {

void append16(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void append32(QByteArray& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

// The directory keeps sizes in one byte each, where 0 means 256.
char sizeByte(int size)
{
    return static_cast<char>(size >= 256 ? 0 : size);
}

constexpr int kDirectorySize = 6;
constexpr int kEntrySize = 16;
constexpr int kBitmapHeaderSize = 40;

} // namespace

void IcoWriter::add(const QImage& image, Storage storage)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    images_.push_back(
        {argb.width(), argb.height(), storage == Storage::Png ? pngData(argb) : bitmapData(argb)});
}

QByteArray IcoWriter::bytes() const
{
    QByteArray out;
    append16(out, 0); // reserved
    append16(out, 1); // icon, not cursor
    append16(out, static_cast<int>(images_.size()));

    auto offset = static_cast<std::uint32_t>(kDirectorySize + kEntrySize * images_.size());
    for (const Image& image : images_) {
        out.append(sizeByte(image.width));
        out.append(sizeByte(image.height));
        out.append('\0'); // no palette
        out.append('\0'); // reserved
        append16(out, 1); // colour planes
        append16(out, 32);
        append32(out, static_cast<std::uint32_t>(image.data.size()));
        append32(out, offset);
        offset += static_cast<std::uint32_t>(image.data.size());
    }
    for (const Image& image : images_)
        out.append(image.data);
    return out;
}

QByteArray IcoWriter::bitmapData(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    const int maskStride = ((width + 31) / 32) * 4;

    QByteArray out;
    append32(out, kBitmapHeaderSize);
    append32(out, static_cast<std::uint32_t>(width));
    // An icon bitmap counts the colour rows and the mask rows together.
    append32(out, static_cast<std::uint32_t>(height * 2));
    append16(out, 1);  // planes
    append16(out, 32); // bits per pixel
    append32(out, 0);  // BI_RGB
    append32(out, static_cast<std::uint32_t>(width * height * 4 + maskStride * height));
    append32(out, 0); // horizontal resolution
    append32(out, 0); // vertical resolution
    append32(out, 0); // palette size
    append32(out, 0); // important colours

    // Rows run bottom-up, pixels as B, G, R, A without premultiplication.
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            out.append(static_cast<char>(qBlue(row[x])));
            out.append(static_cast<char>(qGreen(row[x])));
            out.append(static_cast<char>(qRed(row[x])));
            out.append(static_cast<char>(qAlpha(row[x])));
        }
    }
    // The AND mask marks the transparent pixels for readers that ignore the alpha byte.
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray maskRow(maskStride, '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) < 128)
                maskRow[x / 8] = static_cast<char>(maskRow[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(maskRow);
    }
    return out;
}

QByteArray IcoWriter::pngData(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}
