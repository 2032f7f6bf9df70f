#include "pictures/jpegdecoder.h"

#include "failures/failure.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio> // jpeglib.h needs FILE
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

// libjpeg calls the monitor before it reads each row of MCUs, so a scan is charged before any
// of its data is decoded.
void checkScanWork(j_common_ptr cinfo)
{
    auto* monitor = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
    if (!chargeScans(monitor->work, *reinterpret_cast<j_decompress_ptr>(cinfo)))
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
                const PixelTarget& target)
{
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    ProgressMonitor progress;

    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = failDecode;
    errors.pub.emit_message = ignoreMessage;
    errors.pub.output_message = ignoreOutput;
    progress.pub.progress_monitor = checkScanWork;
    progress.work = {limits.maxScanBlocks, limits.scanStartBlocks, 0, 0};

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
        return work.blocks <= work.budget;
    // The blocks of the scan now begun (for a scan of one component an MCU is one block); any
    // scan between it and the last one counted, which libjpeg never lets pass unseen, at as much.
    const std::int64_t blocks =
        std::int64_t(cinfo.MCUs_per_row) * cinfo.MCU_rows_in_scan * cinfo.blocks_in_MCU;
    work.blocks += started * (blocks + work.perScan);
    work.scansCounted = cinfo.input_scan_number;
    return work.blocks <= work.budget;
}

Picture decode(QByteArrayView data, const DecodeLimits& limits)
{
    Picture picture;
    const PixelTarget target{allocatePicture, &picture};
    if (!decodeInto(reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<unsigned long>(data.size()), limits, target))
        throw Failure(errorMessage); // the partly decoded picture goes with `picture`
    return picture;
}

} // namespace jpeg
