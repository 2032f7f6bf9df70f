/*
 * Builds JPEG byte streams and the pictures behind them, patches finished streams, and measures
 * what libjpeg makes of them. encode() turns a QImage into raw samples and hands them to
 * JpegWriter, while scansOverEmptyRuns() writes its stream marker by marker without an encoder.
 * The queries and most of the patches locate their bytes through markers(), which walks the
 * segment structure and decodes no picture data. The two functions that run libjpeg's decoder hold
 * plain C data only, and their wrappers own the memory, because errors leave libjpeg by longjmp.
 * The functions keep no state between calls; failures come back as exceptions, null images, -1,
 * empty results or false.
 */
#include "jpegfixtures.h"

#include "jpegwriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace jpegfixtures {
namespace {

// Everything decompress() needs and gives back, as plain C data living in the caller's frame: an
// error longjmps out of libjpeg into decompress(), which holds no object with a destructor.
struct DecodeJob {
    const unsigned char* data;
    unsigned long size;
    unsigned char* pixels; // width * height * 3 bytes, malloc'ed here, freed by the caller
    int width, height;
};

// Takes the place of libjpeg's emit_message, so warnings about damaged data are neither printed
// nor counted and decoding goes on past them.
void ignoreMessage(j_common_ptr, int) {}

// pub has to stay the first member: libjpeg knows only the address of pub, and failDecompress()
// casts that address back to reach escape.
struct DecodeErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf escape;
};

// libjpeg requires that error_exit never returns. The jump lands in the setjmp of whichever
// decoding function is running, and that function may also call this directly to take the same way
// out.
[[noreturn]] void failDecompress(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<DecodeErrorManager*>(cinfo->err)->escape, 1);
}

// Returns true once all rows are in job->pixels. On false, pixels may still hold a buffer, as it
// is stored in the job before the first row is decoded, so the caller frees it either way.
bool decompress(DecodeJob* job)
{
    jpeg_decompress_struct cinfo;
    DecodeErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = failDecompress;
    errors.pub.emit_message = ignoreMessage;

    // Set before the first libjpeg call that can fail. An error jumps back here with a non-zero
    // value, and libjpeg's own memory is released before returning.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, job->data, job->size);
    jpeg_read_header(&cinfo, TRUE);
    // Grayscale and YCbCr files alone are decoded; RGB, CMYK and YCCK ones end as failures, just
    // like damaged data.
    if (cinfo.jpeg_color_space != JCS_GRAYSCALE && cinfo.jpeg_color_space != JCS_YCbCr)
        failDecompress(reinterpret_cast<j_common_ptr>(&cinfo));
    cinfo.out_color_space = JCS_RGB;
    // These three settings decide the exact pixel values: the accurate integer inverse DCT, smooth
    // chroma interpolation, and no smoothing across blocks of a progressive file whose
    // coefficients are incomplete.
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    cinfo.do_block_smoothing = FALSE;
    jpeg_start_decompress(&cinfo);
    job->width = int(cinfo.output_width);
    job->height = int(cinfo.output_height);
    const std::size_t rowBytes = std::size_t(cinfo.output_width) * 3;
    job->pixels = static_cast<unsigned char*>(std::malloc(rowBytes * cinfo.output_height));
    if (!job->pixels)
        failDecompress(reinterpret_cast<j_common_ptr>(&cinfo));
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline moves on as rows are read, so each row's address is worked out afresh.
        // The cast to size_t keeps the product out of 32-bit arithmetic where size_t is wider.
        JSAMPROW row[1] = {job->pixels + std::size_t(cinfo.output_scanline) * rowBytes};
        jpeg_read_scanlines(&cinfo, row, 1);
    }
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct ScanCounter {
    jpeg_progress_mgr pub; // first, so that cinfo->progress can be cast back
    // The highest scan number seen so far. It lives in the caller's frame, so the count reached
    // survives an error that ends decoding early.
    int started;
};

// libjpeg calls this as its progress monitor while it reads and decodes. Taking the maximum means
// the count never falls.
void countScans(j_common_ptr cinfo)
{
    auto* counter = reinterpret_cast<ScanCounter*>(cinfo->progress);
    counter->started =
        std::max(counter->started, reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number);
}

// Plain C data only between setjmp and libjpeg, as in decompress().
void countStartedScans(const unsigned char* data, unsigned long size, ScanCounter* counter,
                       unsigned char* row)
{
    jpeg_decompress_struct cinfo;
    DecodeErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = failDecompress;
    errors.pub.emit_message = ignoreMessage;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    jpeg_create_decompress(&cinfo);
    // Must follow jpeg_create_decompress(), which clears the structure except for a few fields
    // such as err.
    cinfo.progress = &counter->pub;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header stops at the first scan, which libjpeg has then counted already.
    // Recording it here keeps that scan in the count even if starting the decoder fails.
    counter->started = cinfo.input_scan_number;
    jpeg_start_decompress(&cinfo); // libjpeg's own output colours: one row holds any of them
    // The row buffer passed in holds 4 * 65536 = 262144 bytes. A row that would not fit ends the
    // decoding before anything is written to it.
    if (cinfo.output_width * cinfo.output_components > 4 * 65536)
        failDecompress(reinterpret_cast<j_common_ptr>(&cinfo));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    // One last look after the final row, for a scan begun since the monitor was last called.
    countScans(reinterpret_cast<j_common_ptr>(&cinfo));
    jpeg_destroy_decompress(&cinfo);
}

unsigned char clampByte(int value)
{
    return static_cast<unsigned char>(std::clamp(value, 0, 255));
}

// Ink (0 = none) that an ideal CMYK decoder, light = (255 - ink) * (255 - black) / 255, turns
// back into `rgb`.
void inkFor(QRgb rgb, unsigned char ink[4])
{
    // For rgb (200, 100, 50), light is 200, so black is 55 and the inks are 0, 128 and 191.
    // Decoding 128 gives 127 * 200 / 255, about 100 again.
    const int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    const int light = std::max({r, g, b});
    ink[3] = clampByte(255 - light);
    // Pure black is carried by the black ink alone; the division by light below would otherwise be
    // by zero.
    if (light == 0) {
        ink[0] = ink[1] = ink[2] = 0;
        return;
    }
    const auto channel = [light](int value) {
        // Adding light / 2 before dividing rounds to the nearest step instead of down.
        return clampByte(((light - value) * 255 + light / 2) / light);
    };
    ink[0] = channel(r), ink[1] = channel(g), ink[2] = channel(b);
}

// The conversion to quint8 keeps bytes from 0x80 up positive, which the shifts and comparisons on
// them need. The offset is not checked here; callers test the size first.
quint8 byteAt(QByteArrayView data, qsizetype offset)
{
    return quint8(data[offset]);
}

int readBigEndian16(QByteArrayView data, qsizetype offset)
{
    return (byteAt(data, offset) << 8) | byteAt(data, offset + 1);
}

// The codes 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC (arithmetic coding conditioning) lie
// in the same range but start no frame.
bool isFrame(quint8 code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

// Entropy-coded bits, most significant first, 0xFF bytes stuffed.
class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : out_(out) {}
    // Takes the lowest `bits` bits of value, highest first. Bits short of a full byte wait in
    // byte_ until later calls or padWithOnes() complete it.
    void put(unsigned value, int bits)
    {
        for (int bit = bits - 1; bit >= 0; --bit) {
            byte_ = (byte_ << 1) | ((value >> bit) & 1u);
            if (++filled_ == 8) {
                out_.append(char(byte_));
                // A zero byte after 0xFF tells a decoder that the 0xFF is data and not the start
                // of a marker.
                if (byte_ == 0xFF)
                    out_.append('\0');
                byte_ = 0, filled_ = 0;
            }
        }
    }
    // Has to be called at the end of a scan, or its last bits are lost. After 15 bits it adds a
    // single one; on a byte boundary it adds nothing.
    void padWithOnes()
    {
        while (filled_ != 0)
            put(1, 1);
    }

private:
    QByteArray& out_;
    unsigned byte_ = 0;
    int filled_ = 0;
};

void appendSegment(QByteArray& out, quint8 code, const QByteArray& body)
{
    // The length field counts its own two bytes but not the marker: a body of 65 bytes is written
    // with length 67, as 0x00 0x43. The body can thus be at most 65533 bytes.
    const int length = int(body.size()) + 2;
    out.append(char(0xFF)).append(char(code)).append(char(length >> 8)).append(char(length & 0xFF));
    out.append(body);
}

} // namespace

bool isRestart(quint8 code)
{
    return code >= 0xD0 && code <= 0xD7;
}

QByteArray encode(const QImage& image, const Options& options)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width(), height = rgb.height();
    JpegWriter::Input input = JpegWriter::Input::Rgb;
    int components = 3;
    switch (options.colours) {
    case Colours::Rgb:
        break;
    case Colours::Grayscale:
        input = JpegWriter::Input::Gray, components = 1;
        break;
    case Colours::CmykAdobe:
    case Colours::CmykPlain:
    case Colours::Ycck:
        input = JpegWriter::Input::Cmyk, components = 4;
        break;
    }
    JpegWriter::Settings settings = options;
    // Both flags follow from the colours asked for, whatever the options held for them.
    settings.adobeMarker =
        options.colours == Colours::CmykAdobe || options.colours == Colours::Ycck;
    settings.ycck = options.colours == Colours::Ycck;
    // Adobe files store CMYK inverted, 255 meaning no ink, so the samples are flipped exactly
    // where the Adobe marker is written.
    const bool inverted = settings.adobeMarker;

    std::vector<unsigned char> samples;
    samples.reserve(std::size_t(width) * std::size_t(height) * std::size_t(components));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            switch (components) {
            case 1:
                samples.push_back(clampByte(qGray(pixel)));
                break;
            case 3:
                samples.insert(samples.end(), {clampByte(qRed(pixel)), clampByte(qGreen(pixel)),
                                               clampByte(qBlue(pixel))});
                break;
            default: {
                unsigned char ink[4];
                inkFor(pixel, ink);
                for (unsigned char value : ink)
                    samples.push_back(inverted ? 255 - value : value);
            }
            }
        }
    }

    QString error;
    // The stride is width * components, as the samples are packed with no padding between rows.
    const QByteArray bytes = JpegWriter::encode(samples.data(), qsizetype(width) * components,
                                                QSize(width, height), input, settings, &error);
    if (bytes.isEmpty())
        throw std::runtime_error("libjpeg: " + error.toStdString());
    return bytes;
}

QImage pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The divisor is at least 1, so a picture one pixel wide or high does not divide by zero. With
    // size - 1 the gradients reach 255 on the last column and row.
    const int w = std::max(size.width() - 1, 1), h = std::max(size.height() - 1, 1);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            int r = 255 * x / w, g = 255 * y / h, b = 255 - (r + g) / 2;
            // Hard-edged blocks of saturated and neutral colours over the gradients.
            const int cell = (x / 16) + 3 * (y / 16);
            // Picks 8x8 blocks along diagonals, one in five. At x = 40, y = 0 the sum is 5, so the
            // block is solid, and cell 2 makes it blue.
            if ((x / 8 + y / 8) % 5 == 0) {
                static constexpr QRgb solid[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff,
                                                 0x000000, 0xffff00, 0x808080};
                const QRgb colour = solid[cell % 7];
                r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
            }
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

QByteArray encodePattern(const Options& options, QSize size)
{
    return encode(pattern(size), options);
}

// The picture an ideal, lossless round trip through encode() would give. Grayscale uses qGray() as
// encode() does, so both agree on the gray of a pixel.
QImage expectedPicture(const QImage& source, Colours colours)
{
    QImage expected = source.convertToFormat(QImage::Format_RGB32);
    if (colours != Colours::Grayscale)
        return expected;
    for (int y = 0; y < expected.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(expected.scanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            const int gray = qGray(line[x]);
            line[x] = qRgb(gray, gray, gray);
        }
    }
    return expected;
}

// Returns a null image when decompress() fails.
QImage referenceDecode(QByteArrayView jpeg)
{
    // Zeroed so that pixels is null if decoding fails before the buffer is allocated; the free()
    // below then does nothing.
    DecodeJob job{};
    job.data = reinterpret_cast<const unsigned char*>(jpeg.data());
    job.size = static_cast<unsigned long>(jpeg.size());
    QImage image;
    if (decompress(&job)) {
        image = QImage(job.width, job.height, QImage::Format_RGB32);
        for (int y = 0; y < job.height; ++y) {
            const unsigned char* in = job.pixels + std::size_t(y) * std::size_t(job.width) * 3;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < job.width; ++x, in += 3)
                out[x] = qRgb(in[0], in[1], in[2]);
        }
    }
    std::free(job.pixels);
    return image;
}

int scansLibjpegStarts(QByteArrayView jpeg)
{
    ScanCounter counter{};
    counter.pub.progress_monitor = countScans;
    // Allocated here and not in countStartedScans(), where a longjmp would skip the vector's
    // destructor.
    std::vector<unsigned char> row(4 * 65536);
    countStartedScans(reinterpret_cast<const unsigned char*>(jpeg.data()),
                      static_cast<unsigned long>(jpeg.size()), &counter, row.data());
    return counter.started;
}

// One scan carries the DC coefficients of all components; the remaining scans split the AC
// coefficients. With fewer than components + 1 scans, the last components get no AC scan at all.
QList<Scan> spectralScript(int components, int scanCount)
{
    QList<Scan> scans;
    Scan dc;
    for (int c = 0; c < components; ++c)
        dc.components.append(c);
    dc.ss = dc.se = 0;
    scans.append(dc);
    const int bands = scanCount - 1;
    for (int c = 0; c < components; ++c) {
        // The first components take the remainder: 11 scans for 3 components leave 10 bands,
        // shared out as 4, 3 and 3.
        const int mine = bands / components + (c < bands % components ? 1 : 0);
        for (int band = 0; band < mine; ++band) {
            Scan ac;
            ac.components = {c};
            // Each band starts right after the one before. Four bands cover 1-15, 16-31, 32-47 and
            // 48-63. More than 63 bands for one component would leave some of them empty.
            ac.ss = 1 + 63 * band / mine;
            ac.se = 63 * (band + 1) / mine;
            scans.append(ac);
        }
    }
    return scans;
}

// Sends each coefficient of each component bit by bit in scans of its own: 64 * 11 = 704 scans per
// component.
QList<Scan> completeSuccessiveApproximationScript(int components)
{
    constexpr int topBit = 10; // the highest point transform libjpeg writes for 8-bit samples
    QList<Scan> scans;
    for (int c = 0; c < components; ++c) {
        for (int coefficient = 0; coefficient < 64; ++coefficient) {
            for (int bit = topBit; bit >= 0; --bit) {
                Scan scan;
                scan.components = {c};
                scan.ss = scan.se = coefficient;
                // Ah names the bit the previous scan ended at, and 0 marks a first pass. The
                // sequence for one coefficient is (0, 10), (10, 9), and so on down to (1, 0).
                scan.ah = bit == topBit ? 0 : bit + 1;
                scan.al = bit;
                scans.append(scan);
            }
        }
    }
    return scans;
}

// Three components at 704 scans each make 2112 scans.
QByteArray thousandsOfScans(QSize size)
{
    Options options;
    options.scans = completeSuccessiveApproximationScript(3);
    return encodePattern(options, size);
}

QByteArray scanPerCoefficient(QSize size)
{
    Options options;
    // One DC scan and 63 AC scans for each of 3 components, 190 in all, so each AC band is a
    // single coefficient.
    options.scans = spectralScript(3, 1 + 63 * 3);
    return encodePattern(options, size);
}

// Lists markers in file order with the offset of their 0xFF byte and the length field of their
// segment, 0 for markers without one. Damaged data ends the walk early, and what was found up to
// there is returned.
QList<Marker> markers(QByteArrayView jpeg)
{
    QList<Marker> found;
    const qsizetype size = jpeg.size();
    if (size < 2 || byteAt(jpeg, 0) != 0xFF || byteAt(jpeg, 1) != 0xD8)
        return found;
    found.append({0xD8, 0, 0});
    qsizetype pos = 2;
    bool inScan = false;
    while (pos + 1 < size) {
        if (byteAt(jpeg, pos) != 0xFF) {
            // Between segments a marker must follow at once; inside a scan, other bytes are
            // entropy-coded data and are stepped over.
            if (!inScan)
                break; // not a JPEG structure any more
            ++pos;
            continue;
        }
        const quint8 code = byteAt(jpeg, pos + 1);
        if (code == 0xFF) { // fill byte
            // Moves one byte only, since the next 0xFF may be the one that starts the marker.
            ++pos;
            continue;
        }
        if (inScan && code == 0x00) { // stuffed 0xFF in the entropy-coded data
            pos += 2;
            continue;
        }
        // These stand alone with no length field. A restart marker leaves inScan set, because the
        // scan's data continues after it.
        if (isRestart(code) || code == 0x01 || code == 0xD9) {
            found.append({code, pos, 0});
            pos += 2;
            if (code == 0xD9)
                break;
            continue;
        }
        // A marker whose length field is cut off is left out of the list. One whose body runs past
        // the end is still listed, and the loop then stops.
        if (pos + 4 > size)
            break;
        const int length = readBigEndian16(jpeg, pos + 2);
        found.append({code, pos, length});
        pos += 2 + length;
        // Data follows a start-of-scan header. Any other segment, such as tables between two
        // scans, ends the scan.
        inScan = code == 0xDA;
    }
    return found;
}

qsizetype markerOffset(QByteArrayView jpeg, quint8 code)
{
    for (const Marker& marker : markers(jpeg))
        if (marker.code == code)
            return marker.offset;
    return -1;
}

qsizetype firstScanOffset(QByteArrayView jpeg)
{
    return markerOffset(jpeg, 0xDA);
}

// Offset of the first entropy-coded byte, just past the first scan's header, or -1 without a scan.
// In a file cut inside that header it can lie beyond the end.
qsizetype headersEnd(QByteArrayView jpeg)
{
    for (const Marker& marker : markers(jpeg))
        if (marker.code == 0xDA)
            return marker.offset + 2 + marker.length;
    return -1;
}

qsizetype frameOffset(QByteArrayView jpeg)
{
    for (const Marker& marker : markers(jpeg))
        if (isFrame(marker.code))
            return marker.offset;
    return -1;
}

// Reads the frame header by fixed offsets from its marker: height at 5, width at 7, component
// count at 9, then three bytes per component. Without a complete fixed part, the result stays as
// constructed.
Frame frame(QByteArrayView jpeg)
{
    Frame result;
    const qsizetype offset = frameOffset(jpeg);
    if (offset < 0 || offset + 10 > jpeg.size())
        return result;
    result.marker = byteAt(jpeg, offset + 1);
    result.height = readBigEndian16(jpeg, offset + 5);
    result.width = readBigEndian16(jpeg, offset + 7);
    const int components = byteAt(jpeg, offset + 9);
    // Stops at the last component whose sampling byte is present, so a header cut short gives
    // fewer factors than it announces.
    for (int c = 0; c < components && offset + 12 + 3 * c <= jpeg.size(); ++c) {
        // The horizontal factor is in the high four bits and the vertical one in the low four:
        // 0x21 means 2 across and 1 down.
        const quint8 factors = byteAt(jpeg, offset + 11 + 3 * c);
        result.horizontal.append(factors >> 4);
        result.vertical.append(factors & 0x0F);
    }
    return result;
}

int scanCount(QByteArrayView jpeg)
{
    const QList<Marker> all = markers(jpeg);
    return int(std::count_if(all.begin(), all.end(),
                             [](const Marker& marker) { return marker.code == 0xDA; }));
}

int restartMarkerCount(QByteArrayView jpeg)
{
    const QList<Marker> all = markers(jpeg);
    return int(std::count_if(all.begin(), all.end(),
                             [](const Marker& marker) { return isRestart(marker.code); }));
}

// A length below zero gives an empty array, and one past the end gives all the data.
QByteArray truncated(QByteArrayView data, qsizetype length)
{
    return data.first(std::clamp<qsizetype>(length, 0, data.size())).toByteArray();
}

// Changes the size in the frame header only. The scan data still describes the old picture, so the
// two disagree unless the size is the same.
QByteArray withDimensions(QByteArrayView jpeg, quint16 width, quint16 height)
{
    QByteArray patched = jpeg.toByteArray();
    const qsizetype offset = frameOffset(jpeg);
    if (offset < 0 || offset + 9 > patched.size())
        throw std::runtime_error("withDimensions: no SOF marker");
    patched[offset + 5] = char(height >> 8);
    patched[offset + 6] = char(height & 0xFF);
    patched[offset + 7] = char(width >> 8);
    patched[offset + 8] = char(width & 0xFF);
    return patched;
}

// The stream must contain a scan and end exactly with its end-of-image marker, as the last two
// bytes are taken for that marker unchecked. The result holds the last scan times + 1 times;
// tables before it are not repeated.
QByteArray withLastScanRepeated(QByteArrayView jpeg, int times)
{
    const qsizetype lastScan = [&] {
        qsizetype offset = -1;
        for (const Marker& marker : markers(jpeg))
            if (marker.code == 0xDA)
                offset = marker.offset;
        return offset;
    }();
    const qsizetype end = jpeg.size() - 2; // the EOI
    const QByteArrayView scan = jpeg.sliced(lastScan, end - lastScan);
    QByteArray data = jpeg.first(end).toByteArray();
    data.reserve(jpeg.size() + scan.size() * times);
    for (int i = 0; i < times; ++i)
        data.append(scan);
    data.append(jpeg.sliced(end));
    return data;
}

// Gives all components the same factors, each of which must fit in four bits. The scan data is
// left as it was encoded.
QByteArray withSampling(QByteArrayView jpeg, int horizontal, int vertical)
{
    QByteArray patched = jpeg.toByteArray();
    const qsizetype offset = frameOffset(jpeg);
    if (offset < 0 || offset + 10 > patched.size())
        throw std::runtime_error("withSampling: no SOF marker");
    const int components = quint8(patched[offset + 9]);
    // Tested before the loop, so no byte is written past the end when the header announces more
    // components than it holds.
    if (offset + 10 + 3 * components > patched.size())
        throw std::runtime_error("withSampling: SOF cut short");
    for (int c = 0; c < components; ++c)
        patched[offset + 10 + 3 * c + 1] = char(horizontal << 4 | vertical);
    return patched;
}

// Writes a progressive file with no DC scan: each scan covers coefficients 1 to 63 of one
// component and says, in a few bytes, that nothing is there. The scan count is passes *
// components, while the file stays small even for a large frame.
QByteArray scansOverEmptyRuns(QSize frame, int components, int passes, EmptyRun kind)
{
    if (components != 1 && components != 3 && components != 4)
        throw std::runtime_error("scansOverEmptyRuns: 1, 3 or 4 components");
    const int width = frame.width(), height = frame.height();
    QByteArray out("\xFF\xD8", 2);
    // The leading zero byte selects table 0 with 8-bit entries; the 64 entries are all 1.
    QByteArray quantization(1, '\0');
    quantization.append(QByteArray(64, '\1'));
    appendSegment(out, 0xDB, quantization);

    QByteArray sof;
    sof.append(char(8)).append(char(height >> 8)).append(char(height & 0xFF));
    sof.append(char(width >> 8)).append(char(width & 0xFF)).append(char(components));
    const int luma = components == 3 ? 2 : 1; // sampling of the first component
    for (int c = 0; c < components; ++c)
        sof.append(char(c + 1)).append(char(c == 0 ? luma << 4 | luma : 0x11)).append('\0');
    appendSegment(out, 0xC2, sof);

    // AC table 0: the one code "0" for symbol 0xE0, a run of 2^14 + (14 more bits) blocks.
    QByteArray table(1, char(0x10));
    // Sixteen counts, one per code length. Only length 1 has a code, which is therefore the single
    // bit 0.
    for (int length = 1; length <= 16; ++length)
        table.append(char(length == 1 ? 1 : 0));
    table.append(char(0xE0));
    appendSegment(out, 0xC4, table);

    for (int pass = 0; pass < passes; ++pass) {
        for (int c = 0; c < components; ++c) {
            const int factor = c == 0 ? luma : 1;
            // Blocks across this component, rounded up, as a scan of one component covers just its
            // own blocks. At width 100 with luma 2, the first component has (200 + 15) / 16 = 13
            // and the others (100 + 15) / 16 = 7.
            const qint64 columns = (qint64(width) * factor + 8 * luma - 1) / (8 * luma);
            const qint64 rows = (qint64(height) * factor + 8 * luma - 1) / (8 * luma);
            QByteArray sos;
            sos.append(char(1)).append(char(c + 1)).append('\0');
            const bool refinement = kind == EmptyRun::Refinement;
            // A refinement scan has Ah = 1 and Al = 0; a first pass has both at 0.
            sos.append(char(1)).append(char(63)).append(char(refinement ? 0x10 : 0)); // Ss Se Ah Al
            appendSegment(out, 0xDA, sos);
            BitWriter bits(out);
            // Each turn writes the longest run, 16384 + 16383 = 32767 blocks, in 15 bits. A
            // million blocks take 31 runs; the last one may reach past the final block.
            for (qint64 left = columns * rows; left > 0; left -= 32767) {
                bits.put(0, 1);
                bits.put(16383, 14);
            }
            bits.padWithOnes();
        }
    }
    out.append("\xFF\xD9", 2);
    return out;
}

// A header claiming over four billion pixels in front of the scan data of a 16x16 picture.
QByteArray hugeHeader()
{
    return withDimensions(encodePattern({}, QSize(16, 16)), 65500, 65500);
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("png: Qt's PNG writer failed");
    return bytes;
}

// Creates missing parent directories and replaces an existing file.
bool writeFile(const QString& path, QByteArrayView bytes)
{
    if (!QFileInfo(path).absoluteDir().mkpath(QStringLiteral(".")))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // write() may only fill a buffer, so flush() is needed for an error such as a full disk to
    // show in the result.
    return file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
}

} // namespace jpegfixtures
