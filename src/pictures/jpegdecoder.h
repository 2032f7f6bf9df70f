#pragma once

#include "pictures/picture.h"

#include <QByteArrayView>

#include <cstdint>

struct jpeg_decompress_struct;

namespace jpeg {

// The work of a decode, in units of about a nanosecond of libjpeg-turbo 2.1 on this kind of
// machine (x86-64, 2020s), each figure the most measured for its kind of data. Every file is
// charged, before any of it is decoded, what its markers, its scans, their entropy-coded data and
// the output of its frame cost; it fails when that comes to more than `workFactor` times what the
// costliest ordinary encoding of a photograph of its frame costs, or more than `minWork` on
// frames so small that this would be less.
namespace work {
// The marker reader: each segment, and each byte it passes one at a time (fill bytes and stray
// data between segments); 64 MiB of four-byte comments took 92 ms, of zeros 31 ms.
inline constexpr std::int64_t kSegment = 8;
inline constexpr std::int64_t kSkippedByte = 1;
// Each scan: its start (the tables and headers it may bring) and each block it goes over.
inline constexpr std::int64_t kScanStart = 1000;
inline constexpr std::int64_t kBlockVisit = 15;
// An AC refinement scan looks at every coefficient of its band in every block, even in a run of
// blocks the data says nothing more of; with arithmetic coding a coefficient sent before costs a
// decision however few bytes the data takes (the same 8 x 8 pixels in every block, its 63 AC
// coefficients refined one bit a scan: 1540 ns a block with 10 bytes of data).
inline constexpr std::int64_t kRefinementBlock = 10;
inline constexpr std::int64_t kRefinementCoefficient = 1;
// Each byte of entropy-coded data, by its coding and the kind of scan it belongs to: the most per
// byte over pictures of noise at quality 30 to 100 (small coefficients cost the most per byte in
// Huffman data) and photographs, 4:4:4.
inline constexpr std::int64_t kSequentialByte = 10;  // Huffman, sequential
inline constexpr std::int64_t kDcFirstByte = 20;     // Huffman, first DC scan
inline constexpr std::int64_t kAcFirstByte = 16;     // Huffman, first AC scan
inline constexpr std::int64_t kRefinementByte = 40;  // Huffman, a refinement: 27-34 measured
inline constexpr std::int64_t kArithmeticByte = 120; // arithmetic coding, any scan: 95-112
// The inverse transform, upsampling and colour conversion of each 8 x 8 pixels of each
// component of the frame: 20 ns at 4:4:4.
inline constexpr std::int64_t kOutputBlock = 30;
// A file of several scans: libjpeg keeps every coefficient of the frame, and makes the output
// from them after the last scan; 1024 x 1024 4:4:4 in three flat scans took 112 ns a block.
inline constexpr std::int64_t kCoefficientBufferBlock = 80;
// The costliest ordinary encoding of a photograph, for each 8 x 8 pixels of each component: the
// densest of Debian's wallpapers (Elephants, 3840 x 2160, from mate-backgrounds) at quality 100
// and 4:4:4, arithmetic-coded and progressive, 26 bytes a block, took 2835 ns a block; the same
// sequential 2685, with Huffman coding 677 progressive and 192 sequential.
inline constexpr std::int64_t kCostliestPhotographBlock = 2850;
} // namespace work

// Limits that keep a hostile file from freezing the program or exhausting its memory.
struct DecodeLimits {
    // The work a file may cost (see jpeg::work): twice the costliest ordinary encoding of a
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
    std::int64_t planned = 0; // its markers, its scans and their data, the output
    std::int64_t budget = 0;  // what the limits allow for its frame
    int scans = 0;            // the scans libjpeg will read: all of them, or the first of a
                              // single-scan file, whose other scans libjpeg never reads
    bool withinBudget() const { return planned <= budget; }
};

// Reads the markers of the data in one pass as libjpeg's marker reader reads them (stray bytes,
// fill bytes and 0xFF 0x00 between segments skipped, restart markers inside a scan's data) and
// charges them by jpeg::work. It stops where libjpeg would stop reading: at the end of the image,
// the end of a single-scan file's scan, or a marker libjpeg refuses. Data that has no frame before
// its first scan plans nothing (libjpeg refuses it). Once the charge is past the budget the rest
// is not read: `planned` is then only more than `budget`.
WorkPlan plan(QByteArrayView data, const DecodeLimits& limits = {});

// What one decode did, for whoever wants to know why a file failed.
struct DecodeReport {
    WorkPlan plan;
    int scansDecoded = 0; // the scans whose entropy-coded data libjpeg began to decode
};

// Decodes JPEG data at full size with the accurate inverse DCT, fancy upsampling and block
// smoothing off. Grayscale gives gray RGB; CMYK and YCCK are accepted. Warnings are ignored, so
// data cut inside the scan decodes. Any decoder error, and a file whose plan is past its budget,
// throws Failure("JPEG error"); the latter before any scan is decoded.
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
