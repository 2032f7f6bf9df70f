#include "pictures/jpegdecoder.h"

#include "failures/failure.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdio> // jpeglib.h needs FILE
#include <cstring>
#include <jpeglib.h>

namespace jpeg {
namespace {

// Everything between setjmp and the decoder's error exit is C: libjpeg's frames and the plain
// structs below. No C++ object with a destructor may live in decodeInto(), since an error
// longjmps back into it.

struct ErrorManager {
    jpeg_error_mgr pub; // first, so that cinfo->err can be cast back
    std::jmp_buf escape;
};

struct ProgressMonitor {
    jpeg_progress_mgr pub; // first, so that cinfo->progress can be cast back
    ScanWork work;
    DecodeReport* report;
};

// Where the decoded pixels go: the caller allocates the rows once the size is known.
struct PixelTarget {
    unsigned char* (*allocate)(void* context, JDIMENSION width, JDIMENSION height,
                               std::size_t* bytesPerLine);
    void* context;
};

[[noreturn]] void failDecode(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->escape, 1);
}

void ignoreMessage(j_common_ptr, int) {}
void ignoreOutput(j_common_ptr) {}

// ---- the work of a file, read from its markers ----

// A scan's own charge, its data aside.
std::int64_t scanCharge(std::int64_t blocks, int ss, int se, int ah)
{
    std::int64_t perBlock = work::kBlockVisit;
    if (ah != 0 && ss > 0) {
        const int band = std::clamp(se - ss + 1, 1, 64);
        perBlock += work::kRefinementBlock + band * work::kRefinementCoefficient;
    }
    return work::kScanStart + blocks * perBlock;
}

// What each byte of a scan's entropy-coded data costs.
std::int64_t dataByteCharge(bool progressive, bool arithmetic, int ss, int ah)
{
    if (arithmetic)
        return work::kArithmeticByte;
    if (!progressive)
        return work::kSequentialByte;
    if (ah != 0)
        return work::kRefinementByte;
    return ss == 0 ? work::kDcFirstByte : work::kAcFirstByte;
}

std::int64_t roundUpDivision(std::int64_t value, std::int64_t divisor)
{
    return (value + divisor - 1) / divisor;
}

// The frame as libjpeg lays it out in blocks.
struct FrameLayout {
    struct Component {
        int id = 0, h = 1, v = 1;
        std::int64_t blocks = 0; // in a scan of this component alone
    };
    static constexpr int kMaxComponents = 10; // as libjpeg allows
    Component components[kMaxComponents];
    int count = 0;
    bool progressive = false, arithmetic = false;
    std::int64_t mcus = 0;        // in a scan of several components
    std::int64_t pixelBlocks = 0; // 8 x 8 pixels of one component over the whole frame

    // The SOF segment's body; false where libjpeg would refuse it.
    bool read(const unsigned char* body, qsizetype length, unsigned char code)
    {
        if (length < 6)
            return false;
        const std::int64_t height = body[1] << 8 | body[2], width = body[3] << 8 | body[4];
        count = body[5];
        if (width == 0 || height == 0 || count < 1 || count > kMaxComponents ||
            length < 6 + 3 * count)
            return false;
        progressive = code == 0xC2 || code == 0xCA;
        arithmetic = code == 0xC9 || code == 0xCA;
        int hMax = 1, vMax = 1;
        for (int c = 0; c < count; ++c) {
            const unsigned char* field = body + 6 + 3 * c;
            components[c] = {field[0], field[1] >> 4, field[1] & 0x0F, 0};
            if (components[c].h < 1 || components[c].h > 4 || components[c].v < 1 ||
                components[c].v > 4)
                return false;
            hMax = std::max(hMax, components[c].h);
            vMax = std::max(vMax, components[c].v);
        }
        for (int c = 0; c < count; ++c) {
            Component& component = components[c];
            component.blocks = roundUpDivision(width * component.h, 8 * hMax) *
                               roundUpDivision(height * component.v, 8 * vMax);
        }
        mcus = roundUpDivision(width, 8 * hMax) * roundUpDivision(height, 8 * vMax);
        pixelBlocks = roundUpDivision(width, 8) * roundUpDivision(height, 8);
        return true;
    }

    // The blocks of a scan of the components at these indexes.
    std::int64_t scanBlocks(const int* indexes, int n) const
    {
        if (n == 1)
            return components[indexes[0]].blocks;
        std::int64_t perMcu = 0;
        for (int i = 0; i < n; ++i)
            perMcu += components[indexes[i]].h * components[indexes[i]].v;
        return mcus * perMcu;
    }

    int indexOf(int id) const
    {
        for (int c = 0; c < count; ++c)
            if (components[c].id == id)
                return c;
        return -1;
    }

    std::int64_t allBlocks() const
    {
        std::int64_t blocks = 0;
        for (int c = 0; c < count; ++c)
            blocks += components[c].blocks;
        return blocks;
    }

    std::int64_t outputWork() const { return pixelBlocks * count * work::kOutputBlock; }
    std::int64_t costliestPhotographWork() const
    {
        return pixelBlocks * count * work::kCostliestPhotographBlock;
    }
};

// Marker codes as libjpeg's marker reader takes them.
bool isRestart(unsigned char code)
{
    return code >= 0xD0 && code <= 0xD7;
}

bool isDecodableFrame(unsigned char code)
{
    return code == 0xC0 || code == 0xC1 || code == 0xC2 || code == 0xC9 || code == 0xCA;
}

// Segments libjpeg reads or skips by their length: tables, restart interval, DNL, APPn, COM.
bool isSkippableSegment(unsigned char code)
{
    return code == 0xC4 || code == 0xCC || code == 0xDB || code == 0xDC || code == 0xDD ||
           (code >= 0xE0 && code <= 0xEF) || code == 0xFE;
}

// One pass over the markers, as libjpeg reads them. Where a marker is due, libjpeg skips any byte
// that is not 0xFF, any run of 0xFF fill bytes, and a 0xFF 0x00 pair, with a warning; a marker it
// does not know ends the decode with an error. The entropy-coded data of a scan runs to the next
// marker that is neither a stuffed 0xFF nor a restart marker; where a restart interval is set,
// libjpeg also passes over a stray marker below the frame markers to look for the next restart.
class MarkerPlanner {
public:
    MarkerPlanner(QByteArrayView data, const DecodeLimits& limits)
        : bytes_(reinterpret_cast<const unsigned char*>(data.data())), size_(data.size()),
          limits_(limits)
    {
    }

    WorkPlan plan()
    {
        if (size_ < 2 || bytes_[0] != 0xFF || bytes_[1] != 0xD8)
            return result_;
        qsizetype pos = 2;
        while (!haveFrame_ || result_.withinBudget()) {
            const qsizetype marker = nextMarker(pos);
            if (marker < 0)
                break;
            const unsigned char code = bytes_[marker + 1];
            pos = marker + 2;
            result_.planned += work::kSegment;
            if (code == 0x01 || isRestart(code))
                continue; // no segment follows
            const bool scan = code == 0xDA, frame = isDecodableFrame(code);
            if (!scan && !frame && !isSkippableSegment(code))
                break; // the end of the image, or what libjpeg refuses
            if (pos + 2 > size_)
                break;
            const qsizetype length = bytes_[pos] << 8 | bytes_[pos + 1];
            if (length < 2 || pos + length > size_)
                break;
            const unsigned char* body = bytes_ + pos + 2;
            pos += length;
            if (frame) {
                if (haveFrame_ || !frame_.read(body, length - 2, code))
                    break;
                haveFrame_ = true;
                result_.budget = std::max(limits_.minWork,
                                          limits_.workFactor * frame_.costliestPhotographWork());
                result_.planned += frame_.outputWork();
            } else if (code == 0xDD) {
                if (length != 4)
                    break;
                restartInterval_ = body[0] << 8 | body[1];
            } else if (scan) {
                const qsizetype dataEnd = entropyCodedDataEnd(pos);
                if (!haveFrame_ || !chargeScan(body, length - 2, dataEnd - pos))
                    break;
                pos = dataEnd;
                if (singleScan_)
                    break;
            }
        }
        return haveFrame_ ? result_ : WorkPlan{};
    }

private:
    // The offset of the 0xFF before the next marker code at or after `pos`, what libjpeg passes
    // over on the way charged; -1 at the end of the data.
    qsizetype nextMarker(qsizetype pos)
    {
        const qsizetype start = pos;
        for (;;) {
            pos = nextFF(pos);
            while (pos + 1 < size_ && bytes_[pos + 1] == 0xFF)
                ++pos;
            if (pos + 1 >= size_)
                return -1;
            if (bytes_[pos + 1] != 0x00)
                break;
            pos += 2;
        }
        result_.planned += (pos - start) * work::kSkippedByte;
        return pos;
    }

    // The first 0xFF at or after `pos`, or the end of the data. The runs between two 0xFF bytes
    // of entropy-coded data are mostly short (a stuffed byte, a restart marker after every few
    // blocks), where a call of memchr costs more than the search: the first 64 bytes are looked
    // at eight at a time.
    qsizetype nextFF(qsizetype pos) const
    {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
        for (const qsizetype near = std::min(size_, pos + 64) - 8; pos <= near; pos += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes_ + pos, sizeof word);
            word = ~word; // a 0xFF byte is now a zero byte
            // The lowest byte marked is the first zero byte; the ones above it may be wrong.
            if (const std::uint64_t zeros = (word - ones) & ~word & highs)
                return pos + qsizetype(std::countr_zero(zeros) / 8);
        }
#endif
        if (pos >= size_)
            return size_;
        const void* found = std::memchr(bytes_ + pos, 0xFF, std::size_t(size_ - pos));
        return found ? static_cast<const unsigned char*>(found) - bytes_ : size_;
    }

    qsizetype entropyCodedDataEnd(qsizetype pos) const
    {
        for (;;) {
            pos = nextFF(pos);
            while (pos + 1 < size_ && bytes_[pos + 1] == 0xFF)
                ++pos;
            if (pos + 1 >= size_)
                return size_;
            const unsigned char code = bytes_[pos + 1];
            const bool passedOver = code == 0x00 || code == 0x01 || isRestart(code) ||
                                    (restartInterval_ != 0 && code < 0xC0);
            if (!passedOver)
                return pos;
            pos += 2;
        }
    }

    // The SOS segment's body and the bytes of data after it; false where libjpeg would refuse
    // the scan.
    bool chargeScan(const unsigned char* body, qsizetype length, qsizetype dataBytes)
    {
        if (length < 1)
            return false;
        const int n = body[0];
        if (n < 1 || n > 4 || length < 1 + 2 * n + 3)
            return false;
        int indexes[4];
        for (int i = 0; i < n; ++i) {
            indexes[i] = frame_.indexOf(body[1 + 2 * i]);
            if (indexes[i] < 0)
                return false;
        }
        const unsigned char* spectral = body + 1 + 2 * n;
        const int ss = spectral[0], se = spectral[1], ah = spectral[2] >> 4;
        const bool progressive = frame_.progressive, arithmetic = frame_.arithmetic;
        result_.planned += scanCharge(frame_.scanBlocks(indexes, n), progressive ? ss : 0,
                                      progressive ? se : 63, progressive ? ah : 0) +
                           dataBytes * dataByteCharge(progressive, arithmetic, ss, ah);
        ++result_.scans;
        // libjpeg reads a sequential file whose first scan holds every component as one scan;
        // for any other it keeps every coefficient of the frame until the last scan.
        if (result_.scans == 1) {
            singleScan_ = !progressive && n == frame_.count;
            if (!singleScan_)
                result_.planned += frame_.allBlocks() * work::kCoefficientBufferBlock;
        }
        return true;
    }

    const unsigned char* bytes_;
    qsizetype size_;
    const DecodeLimits& limits_;
    FrameLayout frame_;
    bool haveFrame_ = false;
    bool singleScan_ = false;
    int restartInterval_ = 0;
    WorkPlan result_;
};

// libjpeg calls the monitor before it reads each row of MCUs, so a scan is charged before any
// of its data is decoded.
void checkScanWork(j_common_ptr cinfo)
{
    auto* monitor = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
    const bool withinBudget =
        chargeScans(monitor->work, *reinterpret_cast<j_decompress_ptr>(cinfo));
    monitor->report->scansDecoded = monitor->work.scansCounted;
    if (!withinBudget)
        failDecode(cinfo);
}

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32 = JCS_EXT_BGRX; // QImage::Format_RGB32 in memory order
#else
constexpr J_COLOR_SPACE kRgb32 = JCS_EXT_XRGB;
#endif

inline unsigned char inkToLight(unsigned ink, unsigned black)
{
    return static_cast<unsigned char>((255u - ink) * (255u - black) / 255u);
}

// Converts one row of CMYK samples into RGB32. Files with an Adobe marker store ink inverted
// (0 = full ink), as Photoshop writes them.
void cmykRowToRgb32(const JSAMPLE* cmyk, unsigned char* rgb32, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb32 += 4) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (inverted) {
            c = 255u - c;
            m = 255u - m;
            y = 255u - y;
            k = 255u - k;
        }
        const unsigned char r = inkToLight(c, k), g = inkToLight(m, k), b = inkToLight(y, k);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        rgb32[0] = b, rgb32[1] = g, rgb32[2] = r, rgb32[3] = 0xff;
#else
        rgb32[0] = 0xff, rgb32[1] = r, rgb32[2] = g, rgb32[3] = b;
#endif
    }
}

bool decodeInto(const unsigned char* data, unsigned long size, const DecodeLimits& limits,
                const PixelTarget& target, DecodeReport* report)
{
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    ProgressMonitor progress;

    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = failDecode;
    errors.pub.emit_message = ignoreMessage;
    errors.pub.output_message = ignoreOutput;
    progress.pub.progress_monitor = checkScanWork;
    progress.work = {};
    progress.report = report;

    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }

    jpeg_create_decompress(&cinfo);
    // With no backing store, libjpeg fails rather than exceed this.
    cinfo.mem->max_memory_to_use = long(limits.maxWorkingBytes());
    cinfo.progress = &progress.pub;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);

    const bool fourComponents =
        cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = fourComponents ? JCS_CMYK : kRgb32;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    cinfo.do_block_smoothing = FALSE;
    cinfo.buffered_image = FALSE;
    jpeg_calc_output_dimensions(&cinfo);

    if (std::int64_t(cinfo.output_width) * cinfo.output_height * 4 > limits.maxPixelBytes)
        failDecode(reinterpret_cast<j_common_ptr>(&cinfo));

    report->plan = plan(QByteArrayView(data, qsizetype(size)), limits);
    if (!report->plan.withinBudget())
        failDecode(reinterpret_cast<j_common_ptr>(&cinfo));
    progress.work.budget = report->plan.budget;

    jpeg_start_decompress(&cinfo);

    std::size_t bytesPerLine = 0;
    unsigned char* pixels =
        target.allocate(target.context, cinfo.output_width, cinfo.output_height, &bytesPerLine);
    if (!pixels)
        failDecode(reinterpret_cast<j_common_ptr>(&cinfo));

    JSAMPARRAY cmykRow = nullptr;
    if (fourComponents)
        cmykRow = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                             cinfo.output_width * 4, 1);
    const bool inverted = cinfo.saw_Adobe_marker;

    while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char* row = pixels + std::size_t(cinfo.output_scanline) * bytesPerLine;
        if (fourComponents) {
            jpeg_read_scanlines(&cinfo, cmykRow, 1);
            cmykRowToRgb32(cmykRow[0], row, cinfo.output_width, inverted);
        } else {
            // Several rows a call, so that libjpeg upsamples straight into them, not through a
            // spare row of its own.
            JSAMPROW rows[16];
            JDIMENSION count = 0;
            for (; count < 16 && cinfo.output_scanline + count < cinfo.output_height; ++count)
                rows[count] = row + std::size_t(count) * bytesPerLine;
            jpeg_read_scanlines(&cinfo, rows, count);
        }
    }

    // The trailer after the last row is not needed; destroying also ends the decompression.
    jpeg_destroy_decompress(&cinfo);
    return true;
}

unsigned char* allocatePicture(void* context, JDIMENSION width, JDIMENSION height,
                               std::size_t* bytesPerLine)
{
    auto* picture = static_cast<Picture*>(context);
    *picture = Picture(int(width), int(height), QImage::Format_RGB32);
    if (picture->isNull())
        return nullptr;
    *bytesPerLine = std::size_t(picture->bytesPerLine());
    return picture->bits();
}

} // namespace

bool chargeScans(ScanWork& work, const jpeg_decompress_struct& cinfo)
{
    const int started = cinfo.input_scan_number - work.scansCounted;
    if (started <= 0)
        return work.charged <= work.budget;
    // The blocks of the scan now begun (for a scan of one component an MCU is one block); any
    // scan between it and the last one counted, which libjpeg never lets pass unseen, at as much.
    const std::int64_t blocks =
        std::int64_t(cinfo.MCUs_per_row) * cinfo.MCU_rows_in_scan * cinfo.blocks_in_MCU;
    // A sequential file's scans are decoded whole, whatever their header says.
    const bool progressive = cinfo.progressive_mode != FALSE;
    work.charged += started * scanCharge(blocks, progressive ? cinfo.Ss : 0,
                                         progressive ? cinfo.Se : 63, progressive ? cinfo.Ah : 0);
    work.scansCounted = cinfo.input_scan_number;
    return work.charged <= work.budget;
}

WorkPlan plan(QByteArrayView data, const DecodeLimits& limits)
{
    return MarkerPlanner(data, limits).plan();
}

Picture decode(QByteArrayView data, const DecodeLimits& limits, DecodeReport* report)
{
    Picture picture;
    DecodeReport ignored;
    if (report)
        *report = {};
    const PixelTarget target{allocatePicture, &picture};
    if (!decodeInto(reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<unsigned long>(data.size()), limits, target,
                    report ? report : &ignored))
        throw Failure(errorMessage); // the partly decoded picture goes with `picture`
    return picture;
}

} // namespace jpeg
