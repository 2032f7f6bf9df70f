/*
 * Turns a picture into JPEG bytes in memory through libjpeg's C interface. encode converts the
 * image to packed RGB and lends compress a byte vector and an error handler; compress sets up the
 * compressor and feeds it row by row. While it runs, libjpeg calls back into the destination
 * functions, which grow and finally trim the vector, or into leaveOnError, which jumps back into
 * compress. Vector and message belong to encode and so outlive that jump.
 */
#include "jpegwriter.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

// manager has to stay the first member, because leaveOnError gets only a pointer to it and casts
// that back to the whole struct.
struct ErrorHandler {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, hence the jump once the text is saved.
[[noreturn]] void leaveOnError(j_common_ptr info)
{
    auto* handler = reinterpret_cast<ErrorHandler*>(info->err);
    (*info->err->format_message)(info, handler->message);
    std::longjmp(handler->jump, 1);
}

// Collects the compressed stream in memory, one chunk at a time.
struct GrowingDestination {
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

// resize may move the storage, so the write pointer is worked out again from data(). At the first
// call 65536 bytes are used, the vector grows to 131072 and writing goes on at offset 65536.
boolean growDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<GrowingDestination*>(info->dest);
    // libjpeg calls this only when the whole buffer has been filled.
    destination->used = destination->bytes->size();
    destination->bytes->resize(destination->used + kChunkSize);
    destination->manager.next_output_byte = destination->bytes->data() + destination->used;
    destination->manager.free_in_buffer = kChunkSize;
    return TRUE;
}

void finishDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<GrowingDestination*>(info->dest);
    destination->bytes->resize(destination->bytes->size() - destination->manager.free_in_buffer);
}

// Kept apart from encode() so that no object with a destructor lives between setjmp and a
// longjmp out of libjpeg.
bool compress(const QImage& rgb, JpegWriter::Settings settings, std::vector<unsigned char>& out,
              ErrorHandler& errors)
{
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leaveOnError;
    GrowingDestination destination{};
    destination.bytes = &out;
    destination.manager.init_destination = startDestination;
    destination.manager.empty_output_buffer = growDestination;
    destination.manager.term_destination = finishDestination;

    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // jpeg_create_compress clears the struct except for err, so the destination can be set only
    // after it.
    info.dest = &destination.manager;
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info); // YCbCr output with a JFIF header
    jpeg_set_quality(&info, settings.quality, TRUE);
    // jpeg_set_defaults chooses sampling factors too, so these must follow it; 2x2 against 1x1
    // keeps a 640x480 picture's chroma at 320x240.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    for (int component = 1; component < 3; ++component) {
        info.comp_info[component].h_samp_factor = 1;
        info.comp_info[component].v_samp_factor = 1;
    }
    info.optimize_coding = TRUE;
    if (settings.scan == JpegWriter::Scan::Progressive)
        jpeg_simple_progression(&info);

    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        // This call advances next_scanline, which ends the loop.
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QByteArray JpegWriter::encode(const QImage& image, Settings settings, QString* error)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<unsigned char> bytes;
    ErrorHandler errors{};
    if (rgb.isNull() || !compress(rgb, settings, bytes, errors)) {
        if (error)
            *error = rgb.isNull() ? QStringLiteral("empty picture")
                                  : QString::fromLocal8Bit(errors.message);
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}
