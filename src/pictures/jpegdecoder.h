#pragma once

#include "pictures/picture.h"

#include <QByteArrayView>

#include <cstdint>

namespace jpeg {

// Limits that keep a hostile file from freezing the program or exhausting its memory.
struct DecodeLimits {
    int maxScans = 100; // progressive files with more scans fail
    // As Qt's own image reader allows by default; it bounds the decoder's working memory too.
    std::int64_t maxPixelBytes = 256LL << 20;
};

// Decodes JPEG data at full size with the accurate inverse DCT, fancy upsampling and block
// smoothing off. Grayscale gives gray RGB; CMYK and YCCK are accepted. Warnings are ignored, so
// data cut inside the scan decodes. Any decoder error throws Failure("JPEG error").
Picture decode(QByteArrayView data, const DecodeLimits& limits = {});

inline constexpr const char* errorMessage = "JPEG error";

} // namespace jpeg
