#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Encodes pictures through libjpeg as 8-bit YCbCr with 4:2:0 chroma subsampling and a JFIF
// header, which is what the program's own decoder and the exhibition's viewers expect.
class JpegWriter {
public:
    enum class Scan { Baseline, Progressive };

    struct Settings {
        int quality = 88;
        Scan scan = Scan::Baseline;
    };

    // Returns an empty array and sets the error text when libjpeg refuses.
    static QByteArray encode(const QImage& image, Settings settings, QString* error = nullptr);
};
