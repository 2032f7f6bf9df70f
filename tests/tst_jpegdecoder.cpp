#include "failures/failure.h"
#include "pictures/jpegdecoder.h"

#include "jpegfixtures.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTest>

#include <cstdlib>

using namespace jpegfixtures;

namespace {

// The mean absolute difference per channel over `area`.
double meanError(const QImage& actual, const QImage& expected, QRect area)
{
    qint64 sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(e)) + std::abs(qGreen(a) - qGreen(e)) +
                   std::abs(qBlue(a) - qBlue(e));
        }
    return double(sum) / (3.0 * double(area.width()) * double(area.height()));
}

Options with(Colours colours, Sampling sampling = Sampling::S420)
{
    Options options;
    options.colours = colours;
    options.sampling = sampling;
    return options;
}

// A fixture file together with the picture it was made from.
struct Made {
    QByteArray data;
    QImage expected;
};

Made make(const Options& options, QSize size = QSize(61, 43))
{
    const QImage source = pattern(size);
    return {encode(source, options), expectedPicture(source, options.colours)};
}

// jpeg::decode, failing the test instead of throwing.
#define DECODE(picture, ...)                                                                       \
    Picture picture;                                                                               \
    try {                                                                                          \
        picture = jpeg::decode(__VA_ARGS__);                                                       \
    } catch (const Failure& failure) {                                                             \
        QFAIL(qPrintable(QStringLiteral("decoding failed: %1").arg(failure.what())));              \
    }

// The work of each scan, as the rule of jpeg::work charges it, from the scan headers and the
// entropy-coded data of the file itself; `blocks` gives the blocks of each scan in file order,
// and the data of the scans from `firstRepeat` on, which send nothing new, is charged.
qint64 workByTheRule(const QByteArray& data, const QList<qint64>& blocks, qint64 frameBlocks,
                     int firstRepeat)
{
    qint64 total = frameBlocks * jpeg::work::kOutputBlock;
    const QList<Marker> all = markers(data);
    int scan = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].code != 0xDA)
            continue;
        const auto at = [&](qsizetype offset) { return int(quint8(data[offset])); };
        const qsizetype spectral = all[i].offset + 5 + 2 * at(all[i].offset + 4);
        const int ss = at(spectral), se = at(spectral + 1), ah = at(spectral + 2) >> 4;
        const qsizetype dataStart = all[i].offset + 2 + all[i].length;
        qsizetype dataEnd = data.size();
        for (qsizetype j = i + 1; j < all.size(); ++j)
            if (all[j].code < 0xD0 || all[j].code > 0xD7) {
                dataEnd = all[j].offset;
                break;
            }
        qint64 perBlock = jpeg::work::kBlockVisit;
        if (ah != 0 && ss > 0)
            perBlock +=
                jpeg::work::kRefinementBlock + (se - ss + 1) * jpeg::work::kRefinementCoefficient;
        total += jpeg::work::kScanStart + blocks.value(scan) * perBlock;
        if (scan++ >= firstRepeat)
            total += (dataEnd - dataStart) * jpeg::work::kDataByte;
    }
    return total;
}

} // namespace

class JpegDecoderTest : public QObject {
    Q_OBJECT
private slots:
    void fixturesAreWhatTheyClaim();
    void decodes_data();
    void decodes();
    void fails_data();
    void fails();
    void plansTheWork_data();
    void plansTheWork();
    void budgetIsTwiceAStandardProgression_data();
    void budgetIsTwiceAStandardProgression();
    void scanWork_data();
    void scanWork();
    void exhibitionPhotographs();
    void pixelByteLimitIsInclusive();
};

// The decoder tests mean something only if the fixtures are the kinds they are named after.
void JpegDecoderTest::fixturesAreWhatTheyClaim()
{
    const QByteArray baseline = encodePattern();
    QCOMPARE(frame(baseline).marker, 0xC0);
    QCOMPARE(frame(baseline).width, 61);
    QCOMPARE(frame(baseline).height, 43);
    QCOMPARE(frame(baseline).horizontal, (QList<int>{2, 1, 1}));
    QCOMPARE(frame(baseline).vertical, (QList<int>{2, 1, 1}));
    QCOMPARE(scanCount(baseline), 1);
    QCOMPARE(restartMarkerCount(baseline), 0);
    QCOMPARE(markerOffset(baseline, 0xEE), -1); // no Adobe marker
    QVERIFY(firstScanOffset(baseline) > 0);
    QCOMPARE(headersEnd(baseline), firstScanOffset(baseline) + 2 + 12); // SOS of 3 components
    QVERIFY(baseline.endsWith("\xFF\xD9"));

    QCOMPARE(frame(encodePattern(with(Colours::Rgb, Sampling::S444))).horizontal,
             (QList<int>{1, 1, 1}));

    Options progressive;
    progressive.progressive = true;
    const QByteArray simple = encodePattern(progressive);
    QCOMPARE(frame(simple).marker, 0xC2);
    QCOMPARE(scanCount(simple), 10); // jpeg_simple_progression for YCbCr

    const QByteArray gray = encodePattern(with(Colours::Grayscale));
    QCOMPARE(frame(gray).horizontal.size(), 1);

    const QByteArray adobe = encodePattern(with(Colours::CmykAdobe));
    QCOMPARE(frame(adobe).horizontal.size(), 4);
    QVERIFY(markerOffset(adobe, 0xEE) > 0);
    const QByteArray plain = encodePattern(with(Colours::CmykPlain));
    QCOMPARE(frame(plain).horizontal.size(), 4);
    QCOMPARE(markerOffset(plain, 0xEE), -1);
    const qsizetype ycck = markerOffset(encodePattern(with(Colours::Ycck)), 0xEE);
    QVERIFY(ycck > 0);
    QCOMPARE(encodePattern(with(Colours::Ycck)).at(ycck + 15), char(2)); // Adobe transform: YCCK

    Options restarts;
    restarts.restartInterval = 1;
    const QByteArray restarted = encodePattern(restarts);
    QVERIFY(markerOffset(restarted, 0xDD) > 0);         // DRI
    QCOMPARE(restartMarkerCount(restarted), 4 * 3 - 1); // one per MCU of 16 x 16 but the last

    Options arithmetic;
    arithmetic.arithmetic = true;
    QCOMPARE(frame(encodePattern(arithmetic)).marker, 0xC9);
    arithmetic.progressive = true;
    QCOMPARE(frame(encodePattern(arithmetic)).marker, 0xCA);

    Options script;
    script.scans = spectralScript(3, 101);
    QCOMPARE(scanCount(encodePattern(script)), 101);
    QCOMPARE(scanCount(thousandsOfScans()), 2112);
    // One DC scan of all three components, then every AC coefficient of every component once,
    // in a scan of its own.
    const QByteArray perCoefficient = scanPerCoefficient();
    QCOMPARE(frame(perCoefficient).marker, 0xC2);
    QCOMPARE(QSize(frame(perCoefficient).width, frame(perCoefficient).height), QSize(227, 149));
    QSet<QPair<int, int>> sent; // component id and coefficient of each AC scan
    for (const Marker& marker : markers(perCoefficient)) {
        if (marker.code != 0xDA)
            continue;
        const auto at = [&](qsizetype offset) { return int(quint8(perCoefficient[offset])); };
        const int components = at(marker.offset + 4);
        const qsizetype spectral = marker.offset + 5 + 2 * components;
        QCOMPARE(at(spectral), at(spectral + 1)); // Ss = Se: one coefficient
        if (at(spectral) == 0)
            QCOMPARE(components, 3);
        else
            sent.insert({at(marker.offset + 5), at(spectral)});
    }
    QCOMPARE(sent.size(), 3 * 63);
    QCOMPARE(scanCount(perCoefficient), 190);

    // A crafted file: no DC scan, then refinements of coefficients 1 to 63 of each component in
    // turn, a few bytes each however large the frame.
    const QByteArray crafted = scansOverEmptyRuns(QSize(8192, 8192), 1, 103);
    QCOMPARE(frame(crafted).marker, 0xC2);
    QCOMPARE(scanCount(crafted), 103);
    QVERIFY(crafted.size() < 12 * 1024);
    const QByteArray craftedColour = scansOverEmptyRuns(QSize(100, 60), 3, 2);
    QCOMPARE(frame(craftedColour).horizontal, (QList<int>{2, 1, 1}));
    QCOMPARE(scanCount(craftedColour), 6);
    for (const Marker& marker : markers(craftedColour)) {
        if (marker.code != 0xDA)
            continue;
        const auto at = [&](qsizetype offset) { return int(quint8(craftedColour[offset])); };
        QCOMPARE(at(marker.offset + 4), 1); // one component
        QCOMPARE(QList<int>({at(marker.offset + 7), at(marker.offset + 8), at(marker.offset + 9)}),
                 (QList<int>{1, 63, 0x10})); // 1..63, Ah 1, Al 0
    }
    QCOMPARE(scanCount(scansOverEmptyRuns(QSize(64, 64), 4, 3)), 12);

    const QByteArray huge = hugeHeader();
    QCOMPARE(frame(huge).width, 65500);
    QCOMPARE(frame(huge).height, 65500);

    QCOMPARE(truncated("abcdef", 2), QByteArray("ab"));
    QCOMPARE(truncated("abcdef", 99), QByteArray("abcdef"));
}

void JpegDecoderTest::decodes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<QRect>("compared");      // the area that must be close to `expected`
    QTest::addColumn<double>("maxMeanError"); // per channel, 0..255; 4:2:0 edges cost ~5

    const auto add = [](const char* name, const Made& made, double maxMeanError = 8.0) {
        QTest::newRow(name) << made.data << made.expected << made.expected.rect() << maxMeanError;
    };
    add("baseline 4:2:0", make({}));
    add("baseline 4:4:4", make(with(Colours::Rgb, Sampling::S444)), 2.0);
    Options progressive;
    progressive.progressive = true;
    add("progressive", make(progressive));
    add("grayscale", make(with(Colours::Grayscale)), 2.0);
    progressive.colours = Colours::Grayscale;
    add("grayscale progressive", make(progressive), 2.0);
    add("CMYK with Adobe marker (inverted)", make(with(Colours::CmykAdobe)), 2.0);
    add("CMYK without Adobe marker", make(with(Colours::CmykPlain)), 2.0);
    add("YCCK", make(with(Colours::Ycck)));
    Options restarts;
    restarts.restartInterval = 3;
    add("restart markers", make(restarts, QSize(160, 120)));
    Options arithmetic;
    arithmetic.arithmetic = true;
    add("arithmetic coding", make(arithmetic));
    arithmetic.progressive = true;
    add("arithmetic progressive", make(arithmetic));
    Options script;
    script.scans = spectralScript(3, 100);
    add("100 scans", make(script));
    script.scans = spectralScript(3, 101);
    add("101 scans", make(script));
    script.scans = completeSuccessiveApproximationScript(3);
    add("2112 scans, every bit of every coefficient on its own", make(script));
    Options low;
    low.quality = 25;
    add("quality 25", make(low), 12.0);
    add("1 x 1", make({}, QSize(1, 1)), 2.0);
    add("odd size 4:4:4", make(with(Colours::Rgb, Sampling::S444), QSize(17, 9)), 2.0);

    // Data cut inside the scan decodes at full size; libjpeg fills what is missing. The rows
    // before the cut must be right.
    const Made whole = make({}, QSize(160, 120));
    const qsizetype scan = headersEnd(whole.data);
    const qsizetype scanBytes = whole.data.size() - scan;
    QTest::newRow("cut inside the scan") << truncated(whole.data, scan + scanBytes * 3 / 4)
                                         << whole.expected << QRect(0, 0, 160, 120 / 4) << 8.0;
    QTest::newRow("cut right after the scan header")
        << truncated(whole.data, scan) << whole.expected << QRect() << 0.0;
    QTest::newRow("cut just before EOI") << truncated(whole.data, whole.data.size() - 2)
                                         << whole.expected << whole.expected.rect() << 8.0;
    // A progressive file cut between scans, or inside one, decodes from the scans it has.
    Options simpleProgression;
    simpleProgression.progressive = true;
    const Made simple = make(simpleProgression, QSize(160, 120));
    QList<qsizetype> scanStarts;
    for (const Marker& marker : markers(simple.data))
        if (marker.code == 0xDA)
            scanStarts.append(marker.offset);
    QCOMPARE(scanStarts.size(), 10);
    QTest::newRow("progressive cut after its first scans")
        << truncated(simple.data, scanStarts[2]) << simple.expected << QRect() << 0.0;
    QTest::newRow("progressive cut inside its last scan")
        << truncated(simple.data, (scanStarts[9] + simple.data.size()) / 2) << simple.expected
        << simple.expected.rect() << 6.0;
}

void JpegDecoderTest::decodes()
{
    QFETCH(QByteArray, data);
    QFETCH(QImage, expected);
    QFETCH(QRect, compared);
    QFETCH(double, maxMeanError);

    DECODE(picture, data);
    QCOMPARE(picture.size(), expected.size());
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            QCOMPARE(qAlpha(picture.pixel(x, y)), 255);
    if (frame(data).horizontal.size() == 1) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                QVERIFY(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
            }
    }
    // Bit for bit what plain libjpeg gives with the promised settings (accurate DCT, fancy
    // upsampling, no block smoothing), where the reference decoder handles the colour space.
    const QImage reference = referenceDecode(data);
    const int components = int(frame(data).horizontal.size());
    QCOMPARE(reference.isNull(), components == 4);
    if (!reference.isNull())
        QCOMPARE(picture, reference);

    if (!compared.isEmpty()) {
        const double error = meanError(picture, expected, compared);
        QVERIFY2(error <= maxMeanError, qPrintable(QString::number(error)));
    }
}

void JpegDecoderTest::fails_data()
{
    QTest::addColumn<QByteArray>("data");

    const QByteArray baseline = encodePattern();
    const auto inside = [&baseline](quint8 code) {
        const qsizetype offset = markerOffset(baseline, code);
        return truncated(baseline, offset + 5); // the marker, its length and one byte more
    };
    QTest::newRow("cut before the scan begins") << truncated(baseline, firstScanOffset(baseline));
    QTest::newRow("cut inside the quantization table") << inside(0xDB);
    QTest::newRow("cut inside the frame header") << inside(0xC0);
    QTest::newRow("cut inside the Huffman table") << inside(0xC4);
    QTest::newRow("cut inside the scan header") << inside(0xDA);
    QTest::newRow("cut in the middle of the headers")
        << truncated(baseline, firstScanOffset(baseline) / 2);
    QTest::newRow("only SOI") << truncated(baseline, 2);
    QTest::newRow("one byte") << truncated(baseline, 1);
    Options progressive;
    progressive.progressive = true;
    const QByteArray simple = encodePattern(progressive);
    QTest::newRow("progressive cut before the scan begins")
        << truncated(simple, firstScanOffset(simple));
    QTest::newRow("PNG data") << png(pattern());
    QTest::newRow("text data") << QByteArray("This is not a picture.\r\n");
    QTest::newRow("empty data") << QByteArray();
    QTest::newRow("SOI then text") << QByteArray("\xFF\xD8 not a JPEG after all", 24);
    QTest::newRow("header claiming 65500 x 65500") << hugeHeader();
    QTest::newRow("header claiming 65500 x 65500, progressive")
        << withDimensions(simple, 65500, 65500);
    QTest::newRow("header claiming 0 x 0") << withDimensions(baseline, 0, 0);
}

void JpegDecoderTest::fails()
{
    QFETCH(QByteArray, data);

    jpeg::DecodeReport report;
    try {
        const Picture picture = jpeg::decode(data, {}, &report);
        QFAIL(qPrintable(
            QStringLiteral("decoded to %1 x %2").arg(picture.width()).arg(picture.height())));
    } catch (const Failure& failure) {
        QCOMPARE(failure.what(), "JPEG error");
    }
    QCOMPARE(report.scansDecoded, 0); // each fails before any of its data is decoded
}

// Each scan is charged the blocks it goes over (for a scan of one component those of that
// component, for an interleaved scan its MCUs' blocks), more for each block of an AC refinement,
// and its data where it sends nothing new; the frame its output.
void JpegDecoderTest::plansTheWork_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<qint64>>("scanBlocks");
    QTest::addColumn<qint64>("frameBlocks");
    QTest::addColumn<int>("firstRepeat");

    // 61 x 43 in 4:2:0: 8 x 6 luma blocks, 4 x 3 of each chroma component and 4 x 3 MCUs of 6.
    Options spectral;
    spectral.scans = spectralScript(3, 20); // DC of all; 7 bands of luma, 6 of each chroma
    QList<qint64> blocks{72};
    blocks << QList<qint64>(7, 48) << QList<qint64>(12, 12);
    QTest::newRow("61 x 43, 20 scans") << encodePattern(spectral) << blocks << qint64(72) << 20;
    Options sequential; // sequential files of several scans pay alike
    sequential.scans = {{{0}, 0, 63}, {{1, 2}, 0, 63}};
    QTest::newRow("61 x 43 sequential, luma then both chroma")
        << encodePattern(sequential) << QList<qint64>{48, 24} << qint64(72) << 2;
    QTest::newRow("61 x 43 sequential, the chroma scan repeated")
        << withLastScanRepeated(encodePattern(sequential), 2) << QList<qint64>{48, 24, 24, 24}
        << qint64(72) << 2;
    Options refined; // a refinement of the AC band costs more in each block than its first scan
    refined.sampling = Sampling::S444;
    refined.scans = {{{0, 1, 2}, 0, 0, 0, 1}, {{0}, 1, 63, 0, 1},      {{1}, 1, 63, 0, 0},
                     {{2}, 1, 63, 0, 0},      {{0, 1, 2}, 0, 0, 1, 0}, {{0}, 1, 63, 1, 0}};
    const QByteArray approximated = encodePattern(refined);
    const QList<qint64> approximatedBlocks{144, 48, 48, 48, 144, 48};
    QTest::newRow("61 x 43 4:4:4, successive approximation")
        << approximated << approximatedBlocks << qint64(144) << 6;
    QTest::newRow("61 x 43 4:4:4, the last refinement three times more")
        << withLastScanRepeated(approximated, 3) << approximatedBlocks + QList<qint64>(3, 48)
        << qint64(144) << 6;
    QTest::newRow("crafted: refinements over empty runs, 256 x 256 gray")
        << scansOverEmptyRuns(QSize(256, 256), 1, 5) << QList<qint64>(5, 1024) << qint64(1024) << 0;
    QTest::newRow("crafted: refinements over empty runs, 100 x 60 YCbCr")
        << scansOverEmptyRuns(QSize(100, 60), 3, 2)
        << QList<qint64>{13 * 8, 7 * 4, 7 * 4, 13 * 8, 7 * 4, 7 * 4} << qint64(13 * 8 + 56) << 0;
    // A first scan of a band is new the first time only.
    QTest::newRow("crafted: first scans over empty runs, 64 x 64 CMYK")
        << scansOverEmptyRuns(QSize(64, 64), 4, 2, EmptyRun::FirstScan) << QList<qint64>(8, 64)
        << qint64(4 * 64) << 4;
}

void JpegDecoderTest::plansTheWork()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<qint64>, scanBlocks);
    QFETCH(qint64, frameBlocks);
    QFETCH(int, firstRepeat);

    const jpeg::WorkPlan plan = jpeg::plan(data);
    QCOMPARE(plan.scans, scanCount(data));
    QCOMPARE(plan.planned, workByTheRule(data, scanBlocks, frameBlocks, firstRepeat));
    jpeg::DecodeReport report;
    DECODE(picture, data, {}, &report);
    QCOMPARE(report.plan.planned, plan.planned);
    QCOMPARE(report.scansDecoded, scanCount(data));
}

// The budget is twice what libjpeg's own simple progression of the frame is charged, with a
// photograph's data added: 10 bytes a block, 2 in the chroma of YCbCr.
void JpegDecoderTest::budgetIsTwiceAStandardProgression_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("photographBytes");

    const qint64 plane = 1024 * 1024; // the blocks of 8192 x 8192
    const auto add = [](const char* name, Colours colours, Sampling sampling, qint64 bytes) {
        Options options;
        options.colours = colours;
        options.sampling = sampling;
        options.progressive = true;
        QTest::newRow(name) << withDimensions(encodePattern(options, QSize(16, 16)), 8192, 8192)
                            << bytes;
    };
    add("gray", Colours::Grayscale, Sampling::S420, 10 * plane);
    add("YCbCr 4:2:0", Colours::Rgb, Sampling::S420, 10 * plane + 2 * plane / 2);
    add("YCbCr 4:4:4", Colours::Rgb, Sampling::S444, 10 * plane + 2 * 2 * plane);
    add("CMYK", Colours::CmykAdobe, Sampling::S444, 10 * 4 * plane);
}

void JpegDecoderTest::budgetIsTwiceAStandardProgression()
{
    QFETCH(QByteArray, data);
    QFETCH(qint64, photographBytes);

    // The file's own scans send nothing twice, so their data is not charged.
    const jpeg::WorkPlan plan = jpeg::plan(data);
    QCOMPARE(plan.budget, 2 * (plan.planned + photographBytes * jpeg::work::kDataByte));
}

// Valid files of many scans decode; files whose work is past the budget fail before libjpeg
// decodes any scan.
void JpegDecoderTest::scanWork_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("minWork");
    QTest::addColumn<bool>("decodes");

    const qint64 floor = jpeg::DecodeLimits{}.minWork;
    const auto row = [](const char* name, const QByteArray& data, qint64 minWork, bool decodes) {
        QTest::newRow(name) << data << minWork << decodes;
    };

    row("227 x 149 photograph, a scan per coefficient (190)", scanPerCoefficient(), floor, true);
    Options approximated; // the same with the DC in two steps
    approximated.scans = spectralScript(3, 1 + 63 * 3);
    approximated.scans[0].al = 1;
    approximated.scans.append({{0, 1, 2}, 0, 0, 1, 0});
    row("227 x 149 photograph, 191 scans", encodePattern(approximated, QSize(227, 149)), floor,
        true);
    // ... and would without the floor too.
    row("227 x 149, 190 scans, within twice a standard progression", scanPerCoefficient(), 0, true);

    // The most scans the floor allows a frame of one block, and one more.
    Options gray;
    gray.colours = Colours::Grayscale;
    gray.progressive = true;
    const QByteArray tiny = encodePattern(gray, QSize(8, 8)); // 6 scans of its one block
    const qint64 first = jpeg::plan(tiny).planned;
    const qint64 perCopy = jpeg::plan(withLastScanRepeated(tiny, 1)).planned - first;
    const int most = int((floor - first) / perCopy);
    row("8 x 8, the most scans the floor allows", withLastScanRepeated(tiny, most), floor, true);
    row("8 x 8, a scan more", withLastScanRepeated(tiny, most + 1), floor, false);

    // Crafted files within twice a standard progression of their frame decode; past it they fail.
    const QSize frame(256, 256);
    const qint64 budget = jpeg::plan(scansOverEmptyRuns(frame, 1, 1), {2, 0}).budget;
    int passes = 1;
    while (jpeg::plan(scansOverEmptyRuns(frame, 1, passes + 1), {2, 0}).planned <= budget)
        ++passes;
    QVERIFY(passes > 5);
    row("256 x 256 gray, the most refinements over empty runs allowed",
        scansOverEmptyRuns(frame, 1, passes), 0, true);
    row("256 x 256 gray, a refinement more", scansOverEmptyRuns(frame, 1, passes + 1), 0, false);

    // Files that cost seconds each under a budget of the blocks alone, whatever their frame.
    row("8192 x 8192 gray, 103 refinements over empty runs",
        scansOverEmptyRuns(QSize(8192, 8192), 1, 103), floor, false);
    row("8192 x 8192 CMYK, 26 refinements of each component over empty runs",
        scansOverEmptyRuns(QSize(8192, 8192), 4, 26), floor, false);
    row("2048 x 2048 CMYK, 40 refinements of each component over empty runs",
        scansOverEmptyRuns(QSize(2048, 2048), 4, 40), floor, false);
    row("2048 x 2048 YCbCr, 100 refinements of each component over empty runs",
        scansOverEmptyRuns(QSize(2048, 2048), 3, 100), floor, false);
    row("1024 x 1024 gray, 200 refinements over empty runs",
        scansOverEmptyRuns(QSize(1024, 1024), 1, 200), floor, false);
    Options progressive;
    progressive.progressive = true;
    const QByteArray simple = encodePattern(progressive, QSize(16, 16));
    row("2000 x 2000, last scan repeated 6000 times",
        withDimensions(withLastScanRepeated(simple, 6000), 2000, 2000), floor, false);
    row("3000 scans claiming 8192 x 8192",
        withDimensions(withLastScanRepeated(simple, 2990), 8192, 8192), floor, false);
}

void JpegDecoderTest::scanWork()
{
    QFETCH(QByteArray, data);
    QFETCH(qint64, minWork);
    QFETCH(bool, decodes);

    jpeg::DecodeLimits limits;
    limits.minWork = minWork;
    jpeg::DecodeReport report;
    if (decodes) {
        DECODE(picture, data, limits, &report);
        QVERIFY(report.plan.withinBudget());
        QCOMPARE(report.scansDecoded, scanCount(data));
        QCOMPARE(picture, referenceDecode(data)); // pixel for pixel what libjpeg makes of it
        return;
    }
    QVERIFY_THROWS_EXCEPTION(Failure, jpeg::decode(data, limits, &report));
    QVERIFY2(
        report.plan.planned > report.plan.budget,
        qPrintable(QStringLiteral("%1 of %2").arg(report.plan.planned).arg(report.plan.budget)));
    QCOMPARE(report.scansDecoded, 0);
}

// Every photograph of the exhibition decodes, those of several scans within their budget.
void JpegDecoderTest::exhibitionPhotographs()
{
    QDirIterator files(QStringLiteral(EXHIBITION_DIR), {QStringLiteral("*.jpg")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int count = 0, progressive = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        jpeg::DecodeReport report;
        DECODE(picture, data, {}, &report);
        QVERIFY(!picture.isNull());
        ++count;
        if (frame(data).marker == 0xC2) {
            ++progressive;
            QVERIFY2(report.plan.planned * 2 <= report.plan.budget, qPrintable(file.fileName()));
        }
    }
    QVERIFY(count > 0); // which files there are is the catalog test's
    QVERIFY(progressive > 0);
}

void JpegDecoderTest::pixelByteLimitIsInclusive()
{
    const QByteArray data = encodePattern({}, QSize(64, 32));
    jpeg::DecodeLimits limits;
    limits.maxPixelBytes = 64 * 32 * 4;
    DECODE(picture, data, limits);
    QCOMPARE(picture.size(), QSize(64, 32));
    limits.maxPixelBytes -= 1;
    QVERIFY_THROWS_EXCEPTION(Failure, jpeg::decode(data, limits));
    Options cmyk;
    cmyk.colours = Colours::CmykAdobe;
    QVERIFY_THROWS_EXCEPTION(Failure, jpeg::decode(encodePattern(cmyk, QSize(64, 32)), limits));
}

QTEST_GUILESS_MAIN(JpegDecoderTest)
#include "tst_jpegdecoder.moc"
