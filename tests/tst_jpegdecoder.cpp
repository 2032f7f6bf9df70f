#include "failures/failure.h"
#include "pictures/jpegdecoder.h"

#include "jpegfixtures.h"

#include <QElapsedTimer>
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

constexpr qint64 kQuickMs = 2000; // generous: the hostile cases take milliseconds
// A scan bomb fails once it has spent the budget, about a second here; the bound is generous.
constexpr qint64 kBombMs = 5000;

} // namespace

class JpegDecoderTest : public QObject {
    Q_OBJECT
private slots:
    void fixturesAreWhatTheyClaim();
    void decodes_data();
    void decodes();
    void fails_data();
    void fails();
    void scanWork_data();
    void scanWork();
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

    QElapsedTimer timer;
    timer.start();
    try {
        const Picture picture = jpeg::decode(data);
        QFAIL(qPrintable(
            QStringLiteral("decoded to %1 x %2").arg(picture.width()).arg(picture.height())));
    } catch (const Failure& failure) {
        QCOMPARE(failure.what(), "JPEG error");
    }
    QVERIFY2(timer.elapsed() < kQuickMs, qPrintable(QString::number(timer.elapsed())));
}

// Scans are charged by the blocks they go over, so a small photograph may have many and a file
// claiming a large frame few. The exact budgets count each scan's blocks (for a scan of one
// component those of that component, for an interleaved scan its MCUs' blocks) and the fixed
// charge for each scan.
void JpegDecoderTest::scanWork_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<bool>("decodes");

    const jpeg::DecodeLimits defaults;
    const qint64 start = defaults.scanStartBlocks;
    const auto row = [](const char* name, const QByteArray& data, qint64 budget, bool decodes) {
        QTest::newRow(name) << data << budget << decodes;
    };
    const auto around = [&row](const char* name, const QByteArray& data, qint64 work) {
        row(qPrintable(QStringLiteral("%1, budget just enough").arg(name)), data, work, true);
        row(qPrintable(QStringLiteral("%1, a block short").arg(name)), data, work - 1, false);
    };

    row("227 x 149 photograph, a scan per coefficient (190)", scanPerCoefficient(),
        defaults.maxScanBlocks, true);
    Options gray;
    gray.colours = Colours::Grayscale;
    gray.progressive = true;
    const QByteArray tiny = encodePattern(gray, QSize(8, 8)); // 6 scans of its one block
    // Each scan costs at least its fixed charge, which bounds a flood of scans of a few blocks.
    const auto scansOfOneBlock = [&](qint64 scans) {
        return withLastScanRepeated(tiny, int(scans - scanCount(tiny)));
    };
    const qint64 mostOfOneBlock = defaults.maxScanBlocks / (1 + start);
    row("8 x 8, the most scans its budget allows", scansOfOneBlock(mostOfOneBlock),
        defaults.maxScanBlocks, true);
    row("8 x 8, a scan more", scansOfOneBlock(mostOfOneBlock + 1), defaults.maxScanBlocks, false);

    // 61 x 43 in 4:2:0: 8 x 6 luma blocks, 4 x 3 of each chroma component and 4 x 3 MCUs of 6.
    Options spectral;
    spectral.scans = spectralScript(3, 20); // DC of all; 7 bands of luma, 6 of each chroma
    around("61 x 43, 20 scans", encodePattern(spectral), 72 + 7 * 48 + 12 * 6 * 2 + 20 * start);
    Options sequential; // sequential files of several scans pay alike
    sequential.scans = {{{0}, 0, 63}, {{1, 2}, 0, 63}};
    around("61 x 43 sequential, luma then both chroma", encodePattern(sequential),
           48 + 12 * 2 + 2 * start);
    Options perComponent; // a scan of one component goes over that component's blocks alone
    perComponent.sampling = Sampling::S444;
    perComponent.scans = {{{0, 1, 2}, 0, 0}, {{0}, 1, 63}, {{1}, 1, 63}, {{2}, 1, 63}};
    around("61 x 43 4:4:4, DC of all then AC of each", encodePattern(perComponent),
           3 * 48 + 3 * 48 + 4 * start);

    // A bomb: the first hundred or so scans each go over a million blocks, then the budget is
    // spent and the decode fails.
    Options progressive;
    progressive.progressive = true;
    row("3000 scans claiming 8192 x 8192",
        withDimensions(withLastScanRepeated(encodePattern(progressive, QSize(16, 16)), 2990), 8192,
                       8192),
        defaults.maxScanBlocks, false);
}

void JpegDecoderTest::scanWork()
{
    QFETCH(QByteArray, data);
    QFETCH(qint64, budget);
    QFETCH(bool, decodes);

    jpeg::DecodeLimits limits;
    limits.maxScanBlocks = budget;
    QElapsedTimer timer;
    timer.start();
    if (decodes) {
        DECODE(picture, data, limits);
        QCOMPARE(picture, referenceDecode(data)); // pixel for pixel what libjpeg makes of it
        return;
    }
    QVERIFY_THROWS_EXCEPTION(Failure, jpeg::decode(data, limits));
    QVERIFY2(timer.elapsed() < kBombMs, qPrintable(QString::number(timer.elapsed())));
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
