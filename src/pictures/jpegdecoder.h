#pragma once

#include "pictures/picture.h"

#include <QByteArrayView>

#include <cstdint>

struct jpeg_decompress_struct;

namespace jpeg {

// Limits that keep a hostile file from freezing the program or exhausting its memory.
struct DecodeLimits {
    // The work of the scans. libjpeg goes over every coefficient block of a scan's components
    // once for each scan, in progressive files and in sequential files of several scans alike, so
    // a file of many scans over a large frame costs time out of all proportion to its size. Each
    // scan is charged the blocks it covers and scanStartBlocks more for starting it (the tables
    // and headers it may bring); a file fails before the scan that would take the total past
    // maxScanBlocks. The budget lets the largest picture within the pixel bound (1 Mi blocks in
    // each component) have a first scan of all four components and a hundred of one, and a
    // 700 x 365 photograph some twenty thousand scans. At about 65 ns a block, the most a scan
    // can cost here (a refinement of 63 coefficients), it holds the scans to some 7 s.
    std::int64_t maxScanBlocks = 104LL << 20;
    std::int64_t scanStartBlocks = 1024;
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

// The scan work of one decode, counted by the rule of DecodeLimits, for any code that drives
// libjpeg with a progress monitor.
struct ScanWork {
    std::int64_t budget = DecodeLimits{}.maxScanBlocks;
    std::int64_t perScan = DecodeLimits{}.scanStartBlocks;
    int scansCounted = 0;
    std::int64_t blocks = 0;
};

// Call from the progress monitor: charges the scans libjpeg has started since the last call.
// False once the work is past the budget.
bool chargeScans(ScanWork& work, const jpeg_decompress_struct& cinfo);

inline constexpr const char* errorMessage = "JPEG error";

} // namespace jpeg
