/*
 * Turns a QImage, or raw rows of samples, into a JPEG held in memory by driving libjpeg's compress
 * API. The image overload converts to packed RGB and hands its rows to the other one, which picks
 * the colour spaces, copies the scan script into libjpeg's structs and calls compress(). There
 * rows go in one at a time and the output comes back through three destination callbacks into a
 * growing vector. An error inside libjpeg leaves its text in the caller's ErrorHandler and jumps
 * back into compress(), which returns false.
 */
#include "jpegwriter.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <vector>

#include <jpeglib.h>

namespace {

// A file of 150000 bytes takes three of these, 196608 bytes, before the unused end is cut off.
constexpr std::size_t kChunkSize = 64 * 1024;

// The manager must stay the first member: libjpeg holds only a pointer to it, and leaveOnError()
// casts that pointer back to the whole struct.
struct ErrorHandler {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this callback does not return. The text is formatted before the jump,
// because compress() destroys `info` once it lands.
[[noreturn]] void leaveOnError(j_common_ptr info)
{
    auto* handler = reinterpret_cast<ErrorHandler*>(info->err);
    (*info->err->format_message)(info, handler->message);
    std::longjmp(handler->jump, 1);
}

// Stands in for libjpeg's handler of warnings and trace messages, so that they do not reach
// stderr.
void ignoreMessage(j_common_ptr, int) {}

// Collects the compressed stream in memory, one chunk at a time.
struct GrowingDestination {
    // First for the same reason as in ErrorHandler: the callbacks cast info->dest back to this
    // struct.
    jpeg_destination_mgr manager;
    std::vector<unsigned char>* bytes;
    std::size_t used;
};

void startDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<GrowingDestination*>(info->dest);
    destination->bytes->resize(kChunkSize);
    destination->used = 0;
    destination->manager.next_output_byte = destination->bytes->data();
    destination->manager.free_in_buffer = kChunkSize;
}

boolean growDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<GrowingDestination*>(info->dest);
    // libjpeg calls this only when the whole buffer has been filled.
    destination->used = destination->bytes->size();
    // Growing may move the storage, so the write pointer is taken anew from data() below; one kept
    // from before would dangle.
    destination->bytes->resize(destination->used + kChunkSize);
    destination->manager.next_output_byte = destination->bytes->data() + destination->used;
    destination->manager.free_in_buffer = kChunkSize;
    // TRUE says that there is room again; FALSE would make libjpeg suspend.
    return TRUE;
}

void finishDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<GrowingDestination*>(info->dest);
    // Cuts the unused tail: two chunks with 60000 bytes free leave 131072 - 60000 = 71072 bytes.
    destination->bytes->resize(destination->bytes->size() - destination->manager.free_in_buffer);
}

// Everything compress() needs, as plain data prepared by the caller.
struct CompressJob {
    const unsigned char* rows;
    qsizetype bytesPerLine;
    int width, height, components;
    J_COLOR_SPACE inputSpace, fileSpace;
    const JpegWriter::Settings* settings;
    const jpeg_scan_info* scans;
    int scanCount;
};

// Kept apart from encode() so that no object with a destructor lives between setjmp and a
// longjmp out of libjpeg.
bool compress(const CompressJob& job, std::vector<unsigned char>& out, ErrorHandler& errors)
{
    const JpegWriter::Settings& settings = *job.settings;
    jpeg_compress_struct info;
    // Fills in all of libjpeg's default callbacks, so the two replacements have to come after it.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leaveOnError;
    errors.manager.emit_message = ignoreMessage;
    GrowingDestination destination{};
    destination.bytes = &out;
    destination.manager.init_destination = startDestination;
    destination.manager.empty_output_buffer = growDestination;
    destination.manager.term_destination = finishDestination;

    // Set before jpeg_create_compress(), which can fail too. It gives 0 now and 1 when
    // leaveOnError() jumps here; destroying `info` then frees whatever a half-done compression had
    // allocated.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &destination.manager;
    info.image_width = static_cast<JDIMENSION>(job.width);
    info.image_height = static_cast<JDIMENSION>(job.height);
    info.input_components = job.components;
    info.in_color_space = job.inputSpace;
    // Reads in_color_space and overwrites the other parameters, so the input fields are set before
    // it and the settings applied after.
    jpeg_set_defaults(&info);
    // Also resets the sampling factors (4:2:0 for YCbCr) and the JFIF and Adobe markers.
    jpeg_set_colorspace(&info, job.fileSpace);
    info.write_Adobe_marker = settings.adobeMarker;
    jpeg_set_quality(&info, settings.quality, TRUE);
    if (settings.sampling == JpegWriter::Sampling::S444)
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    info.optimize_coding = settings.optimizeCoding;
    info.arith_code = settings.arithmetic;
    info.restart_interval = settings.restartInterval;
    // libjpeg keeps this pointer rather than a copy, so the script must live until the compression
    // ends; encode() owns it.
    if (job.scans) {
        info.scan_info = job.scans;
        info.num_scans = job.scanCount;
    } else if (settings.progressive) {
        jpeg_simple_progression(&info);
    }

    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, though compression only reads the samples.
        // jpeg_write_scanlines() advances next_scanline, which ends the loop.
        JSAMPROW row =
            const_cast<JSAMPROW>(job.rows + qsizetype(info.next_scanline) * job.bytesPerLine);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QByteArray JpegWriter::encode(const QImage& image, const Settings& settings, QString* error)
{
    // QImage pads rows to four bytes, so bytesPerLine() has to go along: 61 pixels are 183 bytes
    // in a row of 184.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) {
        if (error)
            *error = QStringLiteral("empty picture");
        return {};
    }
    return encode(rgb.constBits(), rgb.bytesPerLine(), rgb.size(), Input::Rgb, settings, error);
}

QByteArray JpegWriter::encode(const unsigned char* rows, qsizetype bytesPerLine, QSize size,
                              Input input, const Settings& settings, QString* error)
{
    CompressJob job{rows,    bytesPerLine, size.width(), size.height(), 3,
                    JCS_RGB, JCS_YCbCr,    &settings,    nullptr,       0};
    switch (input) {
    case Input::Rgb:
        break;
    case Input::Gray:
        job.components = 1, job.inputSpace = JCS_GRAYSCALE, job.fileSpace = JCS_GRAYSCALE;
        break;
    case Input::Cmyk:
        job.components = 4, job.inputSpace = JCS_CMYK;
        job.fileSpace = settings.ycck ? JCS_YCCK : JCS_CMYK;
        break;
    }

    std::vector<jpeg_scan_info> script;
    for (const Scan& pass : settings.scans) {
        jpeg_scan_info scan{};
        // component_index has room for MAX_COMPS_IN_SCAN entries; a longer list is cut to fit
        // instead of writing past it.
        scan.comps_in_scan = int(std::min<qsizetype>(pass.components.size(), MAX_COMPS_IN_SCAN));
        for (int i = 0; i < scan.comps_in_scan; ++i)
            scan.component_index[i] = pass.components[i];
        scan.Ss = pass.ss, scan.Se = pass.se, scan.Ah = pass.ah, scan.Al = pass.al;
        script.push_back(scan);
    }
    // A null pointer, not an empty script, is what lets compress() fall back to `progressive`.
    job.scans = script.empty() ? nullptr : script.data();
    job.scanCount = int(script.size());

    std::vector<unsigned char> bytes;
    ErrorHandler errors{};
    if (!compress(job, bytes, errors)) {
        if (error)
            *error = QString::fromLocal8Bit(errors.message);
        return {};
    }
    // Copies the bytes, since the vector goes away on return.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}
