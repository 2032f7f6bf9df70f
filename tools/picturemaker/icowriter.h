#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

// Builds a Windows icon file: a directory of images, each either a 32-bit bitmap with its
// transparency mask or a PNG (which is how the 256-pixel image of an icon is usually kept).
class IcoWriter {
public:
    enum class Storage { Bitmap, Png };

    void add(const QImage& image, Storage storage);
    QByteArray bytes() const;

private:
    struct Image {
        int width;
        int height;
        QByteArray data;
    };

    static QByteArray bitmapData(const QImage& image);
    static QByteArray pngData(const QImage& image);

    std::vector<Image> images_;
};
