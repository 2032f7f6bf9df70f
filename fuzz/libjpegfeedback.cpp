#include "libjpegfeedback.h"

#include "pictures/jpegdecoder.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

namespace libjpegfeedback {
namespace {

// libFuzzer clears these before every input and reads them after it, like its own counters.
constexpr int kMessages = 0;    // 256: each message code seen, counted (traces and warnings)
constexpr int kErrors = 256;    // 3 x 256: the error code that ended the decode, by stage
constexpr int kFrame = 1024;    // 256: kind of frame, colour space and component count together
constexpr int kSampling = 1280; // 4 x 16: sampling factors of the first four components
constexpr int kFlags = 1344;    // 16: single facts of the header
constexpr int kScans = 1360;    // 1: the number of scans read
constexpr int kSize = 1361;
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t counters[kSize];

// As in the program's decoder: libjpeg longjmps back into observeC(), which holds only C data.
struct Observer {
    jpeg_error_mgr pub; // first, so that cinfo->err can be cast back
    std::jmp_buf escape;
    int stage;
};

struct ScanLimit {
    jpeg_progress_mgr pub; // first, so that cinfo->progress can be cast back
    jpeg::ScanWork work;
};

void bump(int index)
{
    if (counters[index] < 255)
        ++counters[index];
}

void noteMessage(j_common_ptr cinfo, int)
{
    bump(kMessages + (cinfo->err->msg_code & 0xFF));
}

void ignoreOutput(j_common_ptr) {}

[[noreturn]] void noteError(j_common_ptr cinfo)
{
    auto* observer = reinterpret_cast<Observer*>(cinfo->err);
    bump(kErrors + observer->stage * 256 + (cinfo->err->msg_code & 0xFF));
    std::longjmp(observer->escape, 1);
}

// The decoder's own limit, so that this never takes longer than the decode it shadows.
void limitScans(j_common_ptr cinfo)
{
    auto* limit = reinterpret_cast<ScanLimit*>(cinfo->progress);
    if (!jpeg::chargeScans(limit->work, *reinterpret_cast<j_decompress_ptr>(cinfo)))
        noteError(cinfo);
}

void noteHeader(const jpeg_decompress_struct& cinfo)
{
    const unsigned kind = (cinfo.progressive_mode ? 1u : 0u) | (cinfo.arith_code ? 2u : 0u);
    const unsigned space = unsigned(cinfo.jpeg_color_space) & 0x0F;
    const unsigned components = unsigned(cinfo.num_components) & 0x0F;
    bump(kFrame + int((kind * 16u * 16u + space * 16u + components) & 0xFFu));
    for (int c = 0; c < cinfo.num_components && c < 4; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        bump(kSampling + c * 16 + ((component.h_samp_factor - 1) & 3) * 4 +
             ((component.v_samp_factor - 1) & 3));
    }
    const bool flags[] = {
        cinfo.restart_interval != 0,
        cinfo.saw_JFIF_marker != 0,
        cinfo.saw_Adobe_marker != 0,
        cinfo.Adobe_transform == 1,
        cinfo.Adobe_transform == 2,
        cinfo.image_width % 8 != 0,
        cinfo.image_height % 8 != 0,
        cinfo.image_width > 4096 || cinfo.image_height > 4096,
        jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo)) != 0,
    };
    for (int i = 0; i < int(sizeof flags / sizeof flags[0]); ++i)
        if (flags[i])
            bump(kFlags + i);
}

void observeC(const unsigned char* data, unsigned long size)
{
    jpeg_decompress_struct cinfo;
    Observer observer;
    ScanLimit limit;
    cinfo.err = jpeg_std_error(&observer.pub);
    observer.pub.error_exit = noteError;
    observer.pub.emit_message = noteMessage;
    observer.pub.output_message = ignoreOutput;
    observer.stage = 0;
    limit.pub.progress_monitor = limitScans;
    limit.work = {};

    if (setjmp(observer.escape)) {
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &limit.pub;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    noteHeader(cinfo);
    // The decoder's own plan: what it refuses is not decoded here either.
    const jpeg::WorkPlan plan = jpeg::plan(QByteArrayView(data, qsizetype(size)));
    if (!plan.withinBudget()) {
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    limit.work.budget = plan.budget;
    // Past 16 Mi pixels the header says enough; decoding it too would only slow the run down.
    if (std::uint64_t(cinfo.image_width) * cinfo.image_height > (std::uint64_t(16) << 20)) {
        jpeg_destroy_decompress(&cinfo);
        return;
    }

    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)
        cinfo.out_color_space = JCS_CMYK;
    else
        cinfo.out_color_space = JCS_RGB;
    observer.stage = 1;
    jpeg_start_decompress(&cinfo);
    observer.stage = 2;
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * cinfo.output_components, 1);
    while (cinfo.output_scanline < cinfo.output_height)
        jpeg_read_scanlines(&cinfo, row, 1);
    counters[kScans] = std::uint8_t(cinfo.input_scan_number < 255 ? cinfo.input_scan_number : 255);
    jpeg_destroy_decompress(&cinfo);
}

} // namespace

void observe(const unsigned char* data, std::size_t size)
{
    observeC(data, static_cast<unsigned long>(size));
}

} // namespace libjpegfeedback
