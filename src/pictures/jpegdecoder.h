#pragma once

#include "pictures/picture.h"

#include <QByteArrayView>

#include <cstdint>

namespace jpeg {

// Limits that keep a hostile file from freezing the program or exhausting its memory.
struct DecodeLimits {
    int maxScans = 100; // progressive files with more scans fail
    // As Qt's own image reader allows by default.
    std::int64_t maxPixelBytes = 256LL << 20;

    // The most libjpeg itself may allocate, on top of the picture. A progressive or multi-scan
    // file keeps every DCT coefficient until its last scan: 2 bytes for each sample of each of
    // at most four components, twice the pixel bound. The rest covers the blocks that round the
    // frame up to whole MCUs and the row buffers, which grow with the width alone and stay well
    // under it. So any picture within the pixel bound decodes, whatever its layout.
    constexpr std::int64_t maxWorkingBytes() const { return 2 * maxPixelBytes + (64LL << 20); }
};

// Decodes JPEG data at full size with the accurate inverse DCT, fancy upsampling and block
// smoothing off. Grayscale gives gray RGB; CMYK and YCCK are accepted. Warnings are ignored, so
// data cut inside the scan decodes. Any decoder error throws Failure("JPEG error").
Picture decode(QByteArrayView data, const DecodeLimits& limits = {});

inline constexpr const char* errorMessage = "JPEG error";

} // namespace jpeg
