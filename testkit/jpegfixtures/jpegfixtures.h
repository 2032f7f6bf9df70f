#pragma once

// JPEG test data made at run time with libjpeg's compress API, and a few byte-level tools to
// cut, patch and inspect it. Nothing here goes through Qt's image plugins for JPEG.

#include "jpegwriter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace jpegfixtures {

// How the pixels are stored in the file.
enum class Colours {
    Rgb,       // YCbCr in the file
    Grayscale, // one component; the source is reduced with qGray()
    CmykAdobe, // CMYK with an Adobe marker, ink stored inverted (0 = full ink), as Photoshop does
    CmykPlain, // CMYK without an Adobe marker, ink stored as is (0 = no ink)
    Ycck,      // YCCK with an Adobe marker (transform 2), from inverted CMYK
};

using Sampling = JpegWriter::Sampling;
using Scan = JpegWriter::Scan;

// The writer's settings at quality 90 with libjpeg's standard Huffman tables. The input, the
// Adobe marker and YCCK follow from `colours`; `adobeMarker` and `ycck` are not read.
struct Options : JpegWriter::Settings {
    Options()
    {
        quality = 90;
        optimizeCoding = false;
    }
    Colours colours = Colours::Rgb;
};

// Encodes `image` (any format; alpha is dropped) with libjpeg. Throws std::runtime_error with
// libjpeg's message when libjpeg refuses the options.
QByteArray encode(const QImage& image, const Options& options = {});

// A picture with smooth gradients and some hard edges in every colour, opaque, Format_RGB32.
QImage pattern(QSize size = QSize(61, 43));

// encode(pattern(size), options).
QByteArray encodePattern(const Options& options = {}, QSize size = QSize(61, 43));

// What an ideal decoder gives for `source` stored as `colours`: the source itself, or its gray.
QImage expectedPicture(const QImage& source, Colours colours);

// An independent plain libjpeg decode of a grayscale or YCbCr file, with the settings the
// program's decoder promises: full size, JDCT_ISLOW, fancy upsampling, no block smoothing,
// warnings ignored. RGB32; a null image on any libjpeg error or for other colour spaces.
QImage referenceDecode(QByteArrayView jpeg);

// The scans libjpeg itself starts on the data, decoding it as the program does: the highest
// input_scan_number its progress monitor sees, up to an error if there is one; 0 when the header
// does not read.
int scansLibjpegStarts(QByteArrayView jpeg);

// Scan scripts. The spectral one has exactly `scanCount` scans: an interleaved DC scan, then the
// AC coefficients of each component split into bands; 1 + components <= scanCount <=
// 1 + 63 * components. The complete one sends every coefficient of every component on its own,
// most significant bit first: components * 64 * 11 scans (2112 for three components).
QList<Scan> spectralScript(int components, int scanCount);
QList<Scan> completeSuccessiveApproximationScript(int components);

// A valid progressive file with thousands of scans (the complete script on a colour pattern).
QByteArray thousandsOfScans(QSize size = QSize(16, 16));
// A valid progressive colour photograph of 190 scans, as libjpeg writes it when told to send
// every coefficient on its own: one DC scan of all three components, then each AC coefficient
// of each component in a scan of its own (the spectral script with 1 + 63 * 3 scans).
QByteArray scanPerCoefficient(QSize size = QSize(227, 149));
// The number of scans (SOS markers) in the file.
int scanCount(QByteArrayView jpeg);

// Byte-level structure: the markers in file order, found by walking the marker segments by
// their lengths and the entropy-coded data of each scan byte by byte (stuffed 0xFF 0x00 skipped).
struct Marker {
    quint8 code = 0;      // the byte after 0xFF
    qsizetype offset = 0; // of the 0xFF
    qsizetype length = 0; // the segment length field (it counts itself), 0 for SOI, EOI, RSTn
};
QList<Marker> markers(QByteArrayView jpeg);

// RST0 to RST7.
bool isRestart(quint8 code);

// Offsets of the first marker of a kind, -1 when there is none.
qsizetype markerOffset(QByteArrayView jpeg, quint8 code);
qsizetype firstScanOffset(QByteArrayView jpeg); // the first SOS: markerOffset(jpeg, 0xDA)
qsizetype headersEnd(QByteArrayView jpeg);      // the first byte of entropy-coded data
qsizetype frameOffset(QByteArrayView jpeg);     // the SOF, whichever kind

struct Frame {
    quint8 marker = 0; // 0xC0 baseline, 0xC1 extended, 0xC2 progressive, 0xC9/0xCA arithmetic
    int width = 0, height = 0;
    QList<int> horizontal, vertical; // sampling factors per component
};
Frame frame(QByteArrayView jpeg); // a default Frame when there is no SOF

// The number of restart markers (RST0..RST7) in the entropy-coded data.
int restartMarkerCount(QByteArrayView jpeg);

// The first `length` bytes.
QByteArray truncated(QByteArrayView data, qsizetype length);

// The same file with the SOF claiming another size (the scan data stays as it was).
QByteArray withDimensions(QByteArrayView jpeg, quint16 width, quint16 height);
// The same file with the SOF giving every component these sampling factors.
QByteArray withSampling(QByteArrayView jpeg, int horizontal, int vertical);
// The same file with its last scan (SOS segment and data) repeated `times` more times before
// EOI.
QByteArray withLastScanRepeated(QByteArrayView jpeg, int times);
// A crafted progressive file that costs libjpeg far more than its few bytes: no DC scan, then
// `passes` times a scan of AC coefficients 1 to 63 of each component, whose data is runs of
// blocks with nothing in them (end-of-band runs, at most 32767 blocks a code). A refinement
// still looks at every coefficient of the band in every block; a first scan only counts the
// blocks. One component is gray, three are YCbCr sampled 4:2:0, four CMYK without an Adobe
// marker. libjpeg decodes it with warnings alone, to a flat gray picture.
enum class EmptyRun { Refinement, FirstScan };
QByteArray scansOverEmptyRuns(QSize frame, int components, int passes,
                              EmptyRun kind = EmptyRun::Refinement);
// A small baseline file whose header claims 65500 x 65500 pixels.
QByteArray hugeHeader();

// `image` as PNG (Qt's PNG writer), for data that is a picture but not a JPEG.
QByteArray png(const QImage& image);

// Writes the bytes, creating missing parent folders; false on any error.
bool writeFile(const QString& path, QByteArrayView bytes);

} // namespace jpegfixtures
