#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// Encodes pictures through libjpeg. By default as 8-bit YCbCr with 4:2:0 chroma subsampling and
// a JFIF header, which is what the program's own decoder and the exhibition's viewers expect;
// the settings reach the rest of what libjpeg can write, for test data.
class JpegWriter {
public:
    // What the samples handed to encode() hold.
    enum class Input {
        Rgb,  // stored as YCbCr
        Gray, // stored as one component
        Cmyk, // ink, stored as CMYK, or as YCCK when asked for
    };

    enum class Sampling {
        S420, // chroma halved both ways (libjpeg's default)
        S444, // no subsampling
    };

    // One scan of a custom scan script (libjpeg's jpeg_scan_info).
    struct Scan {
        QList<int> components; // component indexes, 1 to 4 of them
        int ss = 0, se = 63;   // spectral selection
        int ah = 0, al = 0;    // successive approximation
    };

    struct Settings {
        int quality = 88;
        bool progressive = false;   // jpeg_simple_progression()
        QList<Scan> scans;          // a custom scan script; overrides `progressive` when not empty
        bool optimizeCoding = true; // Huffman tables computed for the picture
        Sampling sampling = Sampling::S420;
        bool arithmetic = false;      // arithmetic instead of Huffman coding
        unsigned restartInterval = 0; // MCUs between restart markers; 0 for none
        bool adobeMarker = false;
        bool ycck = false; // CMYK input stored as YCCK
    };

    // Encodes `image` as RGB (alpha is dropped). Returns an empty array and sets the error text
    // when libjpeg refuses.
    static QByteArray encode(const QImage& image, const Settings& settings,
                             QString* error = nullptr);

    // Encodes `size.height()` rows of samples, `bytesPerLine` apart, each `size.width()` pixels
    // of the input's components.
    static QByteArray encode(const unsigned char* rows, qsizetype bytesPerLine, QSize size,
                             Input input, const Settings& settings, QString* error = nullptr);
};
