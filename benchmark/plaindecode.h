#pragma once

// The floor for every decode: libjpeg-turbo used as plainly as it can be, with the settings the
// program's decoder uses (full size, JDCT_ISLOW, fancy upsampling, no block smoothing, output
// straight into 4-byte BGRX pixels) and nothing else: no limits, no progress hook, no Qt.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace plain {

struct Pixels {
    std::unique_ptr<unsigned char[]> bytes; // uninitialised before the decode, as malloc gives
    int width = 0, height = 0;

    std::int64_t byteCount() const { return std::int64_t(width) * height * 4; }
};

// Decodes the whole file into one buffer, many rows per jpeg_read_scanlines call. Exits the
// program with libjpeg's message on any error: the benchmark only feeds it valid files.
Pixels decode(const void* data, std::size_t size);

// The size from the frame header alone.
void dimensions(const void* data, std::size_t size, int* width, int* height);

} // namespace plain
