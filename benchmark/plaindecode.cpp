/*
 * Decodes JPEG data held in memory by driving libjpeg directly. Both public functions share
 * start(), which installs the error handler and reads the header; decode() then goes on to the
 * pixels, while dimensions() stops there.
 */
#include "plaindecode.h"

#include <QtGlobal>

#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>

#include <jpeglib.h>

namespace plain {
namespace {

// libjpeg requires that error_exit never returns, so the process ends here and callers need no
// error path.
[[noreturn]] void failDecode(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    std::fprintf(stderr, "virdelon-bench: libjpeg cannot decode: %s\n", message);
    std::exit(2);
}

// The error manager comes first because creating the decompressor can already fail. libjpeg keeps
// pointers to errors and data, so both must outlive cinfo.
void start(jpeg_decompress_struct& cinfo, jpeg_error_mgr& errors, const void* data,
           std::size_t size)
{
    cinfo.err = jpeg_std_error(&errors);
    errors.error_exit = failDecode;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
}

} // namespace

Pixels decode(const void* data, std::size_t size)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    start(cinfo, errors, data, size);

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Either branch yields the same native 32-bit value, with blue in the lowest byte.
    cinfo.out_color_space = JCS_EXT_BGRX;
#else
    cinfo.out_color_space = JCS_EXT_XRGB;
#endif
    // These settings belong between the two calls: reading the header resets them to defaults, and
    // starting the decompressor fixes them.
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    cinfo.do_block_smoothing = FALSE;
    jpeg_start_decompress(&cinfo);

    Pixels pixels;
    pixels.width = int(cinfo.output_width);
    pixels.height = int(cinfo.output_height);
    const std::size_t stride = std::size_t(cinfo.output_width) * 4;
    pixels.bytes.reset(new unsigned char[stride * cinfo.output_height]);

    constexpr JDIMENSION batch = 16;
    JSAMPROW rows[batch];
    while (cinfo.output_scanline < cinfo.output_height) {
        // A call may deliver fewer rows than asked for, so the pointers are rebuilt from
        // output_scanline, which libjpeg advances itself.
        const JDIMENSION first = cinfo.output_scanline;
        JDIMENSION count = 0;
        for (; count < batch && first + count < cinfo.output_height; ++count)
            rows[count] = pixels.bytes.get() + std::size_t(first + count) * stride;
        jpeg_read_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

void dimensions(const void* data, std::size_t size, int* width, int* height)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    start(cinfo, errors, data, size);
    *width = int(cinfo.image_width);
    *height = int(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
}

} // namespace plain
