// Writes the fuzzer's seed pictures into a folder: valid JPEG files of every kind the decoder
// reads, tiny and medium sized, made with libjpeg by the test fixtures.
//
//     picture_seeds <folder>

#include "jpegfixtures.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <exception>

using namespace jpegfixtures;

namespace {

// One output file: name becomes the file name without its extension, so it must be unique in the
// list.
struct Seed {
    const char* name;
    Options options;
    QSize size;
};

// Covers the seeds that differ from the default options only in colours and sampling; the others
// are set up by hand in seeds().
Options with(Colours colours, Sampling sampling = Sampling::S420)
{
    Options options;
    options.colours = colours;
    options.sampling = sampling;
    return options;
}

// Builds variants by copying a base and changing one more field, so a change to progressive or
// arithmetic also reaches the options copied from it.
QList<Seed> seeds()
{
    Options progressive;
    progressive.progressive = true;
    Options grayProgressive = progressive;
    grayProgressive.colours = Colours::Grayscale;
    Options arithmetic;
    arithmetic.arithmetic = true;
    Options arithmeticProgressive = arithmetic;
    arithmeticProgressive.progressive = true;
    Options restarts;
    restarts.restartInterval = 2;
    // At 4:4:4 an MCU covers just 8x8 pixels, so a 61x43 picture has 8 x 6 = 48 of them and
    // restart markers come as densely as they can.
    Options everyMcu;
    everyMcu.restartInterval = 1;
    everyMcu.sampling = Sampling::S444;
    Options progressiveRestarts = progressive;
    progressiveRestarts.restartInterval = 3;
    Options spectral;
    spectral.scans = spectralScript(3, 20);
    Options approximation;
    // Each scan lists its components, first and last coefficient, then the previous and new bit
    // position. A refinement must follow the scan whose new position it names: component 0 goes 0
    // to 2, then 2 to 1, then 1 to 0. DC comes before any AC scan.
    approximation.scans = {{{0, 1, 2}, 0, 0, 0, 1}, {{0, 1, 2}, 0, 0, 1, 0}, {{0}, 1, 63, 0, 2},
                           {{1}, 1, 63, 0, 0},      {{2}, 1, 63, 0, 0},      {{0}, 1, 63, 2, 1},
                           {{0}, 1, 63, 1, 0}};
    Options low;
    low.quality = 20;

    // 8x8 is a single block; 61x43 is a multiple of 8 on neither side, so its right and bottom
    // blocks are only partly filled.
    const QSize tiny(8, 8), small(61, 43), medium(160, 120);
    return {
        {"baseline-1x1", {}, QSize(1, 1)},
        {"baseline-tiny", {}, tiny},
        {"baseline", {}, small},
        {"baseline-medium", {}, medium},
        {"baseline-444", with(Colours::Rgb, Sampling::S444), small},
        {"baseline-444-odd", with(Colours::Rgb, Sampling::S444), QSize(17, 9)},
        {"baseline-low-quality", low, medium},
        {"progressive-tiny", progressive, tiny},
        {"progressive", progressive, small},
        {"progressive-medium", progressive, medium},
        {"progressive-spectral", spectral, small},
        {"progressive-approximation", approximation, small},
        {"grayscale-tiny", with(Colours::Grayscale), tiny},
        {"grayscale", with(Colours::Grayscale), small},
        {"grayscale-progressive", grayProgressive, small},
        {"cmyk-adobe", with(Colours::CmykAdobe), small},
        {"cmyk-plain", with(Colours::CmykPlain), small},
        {"ycck", with(Colours::Ycck), small},
        {"ycck-tiny", with(Colours::Ycck), tiny},
        {"arithmetic", arithmetic, small},
        {"arithmetic-progressive", arithmeticProgressive, small},
        {"restarts", restarts, medium},
        {"restarts-every-mcu-444", everyMcu, small},
        {"restarts-progressive", progressiveRestarts, small},
    };
}

} // namespace

// Returns 2 for a wrong call and 1 when encoding or writing fails. It stops at the first failure,
// leaving the files already written in place.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    try {
        int written = 0;
        for (const Seed& seed : seeds()) {
            // Joins the path without creating the folder.
            const QString path = folder.filePath(QString::fromLatin1(seed.name) + ".jpg");
            if (!writeFile(path, encodePattern(seed.options, seed.size))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            ++written;
        }
        std::printf("%d seed pictures in %s\n", written, qPrintable(folder.path()));
    } catch (const std::exception& error) {
        // Covers exceptions from building and encoding the seeds; a failed write is reported by
        // the return value above instead.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
