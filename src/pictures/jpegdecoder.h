#pragma once

#include "pictures/picture.h"

#include <QByteArrayView>

#include <cstdint>

struct jpeg_decompress_struct;

namespace jpeg {

// The work of a decode, in units of about a nanosecond of libjpeg-turbo on a current machine.
// libjpeg goes over every coefficient block of a scan's components once for each scan, in
// progressive files and in sequential files of several scans alike, so a file of many scans over
// a large frame costs time out of all proportion to its size. A file of several scans is charged,
// before any of its scans is decoded, what its scans and the output of its frame cost, and the
// data of every scan that sends nothing new (a bit of a coefficient sent before, or a refinement
// of one never sent); the data of the other scans is the picture's own, which any file of that
// much data costs. It fails when that comes to more than `workFactor` times what a standard
// progressive photograph of the same frame costs (libjpeg's simple progression, with a
// photograph's data), or more than `minWork` on frames so small that this would be less.
namespace work {
// Each scan: its start (the tables and headers it may bring) and each block it goes over.
inline constexpr std::int64_t kScanStart = 1000;
inline constexpr std::int64_t kBlockVisit = 13;
// An AC refinement scan looks at every coefficient of its band in every block, even in a run
// of blocks the data says nothing more of.
inline constexpr std::int64_t kRefinementBlock = 10;
inline constexpr std::int64_t kRefinementCoefficient = 1;
// Each byte of entropy-coded data.
inline constexpr std::int64_t kDataByte = 60;
// The inverse transform, upsampling and colour conversion of each block of the frame.
inline constexpr std::int64_t kOutputBlock = 200;
// What a photograph's data comes to in each block: about 1.25 bits a pixel, and a fifth of that
// in the chroma of YCbCr. Most photographs have more, so the budget errs on the short side.
inline constexpr std::int64_t kPhotographBytesPerBlock = 10;
inline constexpr std::int64_t kPhotographChromaBytesPerBlock = 2;
} // namespace work

// Limits that keep a hostile file from freezing the program or exhausting its memory.
struct DecodeLimits {
    // The work a file of several scans may cost (see jpeg::work): twice a standard progressive
    // photograph of its frame, and at least about 70 ms, which lets a small frame have
    // thousands of scans.
    std::int64_t workFactor = 2;
    std::int64_t minWork = 64LL << 20;
    // As Qt's own image reader allows by default.
    std::int64_t maxPixelBytes = 256LL << 20;

    // The most libjpeg itself may allocate, on top of the picture. A progressive or multi-scan
    // file keeps every DCT coefficient until its last scan: 2 bytes for each sample of each of
    // at most four components, twice the pixel bound. The rest covers the blocks that round the
    // frame up to whole MCUs and the row buffers, which grow with the width alone and stay well
    // under it. So any picture within the pixel bound decodes, whatever its layout.
    constexpr std::int64_t maxWorkingBytes() const { return 2 * maxPixelBytes + (64LL << 20); }
};

// The work of a file as read from its markers alone, before anything is decoded.
struct WorkPlan {
    std::int64_t planned = 0; // its scans, the data of those that send nothing new, the output
    std::int64_t budget = 0;  // what the limits allow for its frame
    int scans = 0;            // the scans that count: all of them, or the first of a
                              // single-scan file, whose other scans libjpeg never reads
    bool withinBudget() const { return planned <= budget; }
};

// Reads every marker of the data in one pass and charges its scans by the rule of jpeg::work.
// Data that has no frame before its first scan plans nothing (libjpeg refuses it). Once the
// charge is past the budget the rest is not read: `planned` is then only more than `budget`.
WorkPlan plan(QByteArrayView data, const DecodeLimits& limits = {});

// What one decode did, for whoever wants to know why a file failed.
struct DecodeReport {
    WorkPlan plan;        // for files of several scans; empty for single-scan ones
    int scansDecoded = 0; // the scans whose entropy-coded data libjpeg began to decode
};

// Decodes JPEG data at full size with the accurate inverse DCT, fancy upsampling and block
// smoothing off. Grayscale gives gray RGB; CMYK and YCCK are accepted. Warnings are ignored, so
// data cut inside the scan decodes. Any decoder error, and a file of several scans whose plan is
// past its budget, throws Failure("JPEG error"); the latter before any scan is decoded.
Picture decode(QByteArrayView data, const DecodeLimits& limits = {},
               DecodeReport* report = nullptr);

// The scans libjpeg starts, charged as they start by the rule of jpeg::work (their data
// excepted), for any code that drives libjpeg with a progress monitor: a second bound, should
// libjpeg ever read scans the plan did not see.
struct ScanWork {
    std::int64_t budget = 0;
    std::int64_t charged = 0;
    int scansCounted = 0;
};

// Call from the progress monitor: charges the scans libjpeg has started since the last call.
// False once the work is past the budget.
bool chargeScans(ScanWork& work, const jpeg_decompress_struct& cinfo);

inline constexpr const char* errorMessage = "JPEG error";

} // namespace jpeg
