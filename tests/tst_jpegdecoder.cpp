#include "failures/failure.h"
#include "pictures/jpegdecoder.h"

#include "jpegfixtures.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include <jpeglib.h>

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

// `jpeg` with `bytes` put before its scan number `scan` (from 0), or before its EOI when it has
// no such scan.
QByteArray insertedBeforeScan(const QByteArray& jpeg, int scan, QByteArrayView bytes)
{
    QList<qsizetype> scans;
    for (const Marker& marker : markers(jpeg))
        if (marker.code == 0xDA)
            scans.append(marker.offset);
    QByteArray data = jpeg;
    return data.insert(scan < scans.size() ? scans[scan] : jpeg.size() - 2, bytes);
}

// `jpeg` with `bytes` put a few bytes into the entropy-coded data of its scan number `scan`.
QByteArray insertedIntoScan(const QByteArray& jpeg, int scan, QByteArrayView bytes)
{
    int seen = 0;
    for (const Marker& marker : markers(jpeg))
        if (marker.code == 0xDA && seen++ == scan) {
            QByteArray data = jpeg;
            return data.insert(marker.offset + 2 + marker.length + 3, bytes);
        }
    return jpeg;
}

// The pattern with grain, so that its data is about as dense as a photograph's.
QImage grainyPattern(QSize size)
{
    QImage image = pattern(size);
    quint32 state = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 28) - 8;
            const QRgb pixel = line[x];
            line[x] = qRgb(std::clamp(qRed(pixel) + grain, 0, 255),
                           std::clamp(qGreen(pixel) + grain, 0, 255),
                           std::clamp(qBlue(pixel) - grain, 0, 255));
        }
    }
    return image;
}

// libjpeg driven with nothing but the second bound: a progress monitor that charges the scans
// as they start. Plain C data between setjmp and libjpeg.
struct BoundedDecode {
    jpeg_progress_mgr progress; // first, so that cinfo->progress can be cast back
    jpeg_error_mgr errors;
    std::jmp_buf escape;
    jpeg::ScanWork work;
    std::int64_t chargedAt[256]; // the charge once each scan has started, by scan number
    bool stopped;
};

void chargeStartedScans(j_common_ptr cinfo)
{
    auto* run = reinterpret_cast<BoundedDecode*>(cinfo->progress);
    const bool within = jpeg::chargeScans(run->work, *reinterpret_cast<j_decompress_ptr>(cinfo));
    run->chargedAt[std::min(run->work.scansCounted, 255)] = run->work.charged;
    if (!within) {
        run->stopped = true;
        std::longjmp(run->escape, 1);
    }
}

[[noreturn]] void leaveBoundedDecode(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<BoundedDecode*>(cinfo->progress)->escape, 1);
}

void quiet(j_common_ptr, int) {}

void decodeWithScanBound(const QByteArray& jpeg, BoundedDecode* run)
{
    jpeg_decompress_struct cinfo;
    cinfo.err = jpeg_std_error(&run->errors);
    run->errors.error_exit = leaveBoundedDecode;
    run->errors.emit_message = quiet;
    run->progress.progress_monitor = chargeStartedScans;
    run->stopped = false;
    if (setjmp(run->escape)) {
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &run->progress;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo); // the scans are all read by now; the output is not needed
}

} // namespace

Q_DECLARE_METATYPE(Options)

class JpegDecoderTest : public QObject {
    Q_OBJECT
private slots:
    void fixturesAreWhatTheyClaim();
    void decodes_data();
    void decodes();
    void fails_data();
    void fails();
    void plansTheScansLibjpegStarts_data();
    void plansTheScansLibjpegStarts();
    void restartMarkersLeaveTheDataCharged_data();
    void restartMarkersLeaveTheDataCharged();
    void ordinaryEncodingsFitTheBudget_data();
    void ordinaryEncodingsFitTheBudget();
    void scanBoundStopsLibjpegAtTheScanPastIt();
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

// The plan must see every scan libjpeg will read, whatever lies between the segments, or a file
// could hide its costliest scans from it; libjpeg's own count of the scans it starts is the
// oracle.
void JpegDecoderTest::plansTheScansLibjpegStarts_data()
{
    QTest::addColumn<QByteArray>("data");

    Options progressive;
    progressive.progressive = true;
    const QByteArray simple = encodePattern(progressive, QSize(64, 48));
    const QByteArray crafted = scansOverEmptyRuns(QSize(256, 256), 1, 12);
    QTest::newRow("simple progression") << simple;
    QTest::newRow("refinements over empty runs") << crafted;
    QTest::newRow("an empty comment, FF 00 and fill bytes before the second scan")
        << insertedBeforeScan(crafted, 1, QByteArray("\xFF\xFE\x00\x02\xFF\x00\xFF\xFF", 8));
    QTest::newRow("FF 00 before the second scan")
        << insertedBeforeScan(simple, 1, QByteArray("\xFF\x00", 2));
    QTest::newRow("FF 00 FF 00 before the fifth scan")
        << insertedBeforeScan(simple, 4, QByteArray("\xFF\x00\xFF\x00", 4));
    QByteArray filled = simple;
    for (int scan = 9; scan >= 0; --scan)
        filled = insertedBeforeScan(filled, scan, QByteArray(5, '\xFF'));
    QTest::newRow("fill bytes before every scan") << filled;
    QTest::newRow("stray bytes before the second scan")
        << insertedBeforeScan(simple, 1, QByteArray("stray\x00\x01", 7));
    QTest::newRow("a restart marker before the second scan")
        << insertedBeforeScan(simple, 1, QByteArray("\xFF\xD3", 2));
    QTest::newRow("TEM before the second scan")
        << insertedBeforeScan(simple, 1, QByteArray("\xFF\x01", 2));
    QTest::newRow("an application segment before the last scan")
        << insertedBeforeScan(simple, 9, QByteArray("\xFF\xEA\x00\x04\xFF\xDA", 6));
    // libjpeg refuses a marker it does not know, and reads nothing after the end of the image.
    QTest::newRow("an unknown marker before the third scan")
        << insertedBeforeScan(simple, 2, QByteArray("\xFF\x02\x00\x04xy", 6));
    QTest::newRow("a reserved JPG marker before the third scan")
        << insertedBeforeScan(simple, 2, QByteArray("\xFF\xC8\x00\x04xy", 6));
    QTest::newRow("a lossless frame marker before the third scan")
        << insertedBeforeScan(simple, 2, QByteArray("\xFF\xC3\x00\x04xy", 6));
    QTest::newRow("EOI before the fourth scan")
        << insertedBeforeScan(simple, 3, QByteArray("\xFF\xD9", 2));
    QTest::newRow("a second SOI before the fourth scan")
        << insertedBeforeScan(simple, 3, QByteArray("\xFF\xD8", 2));

    // Inside a scan's data.
    QTest::newRow("a restart marker inside the first scan's data, no interval")
        << insertedIntoScan(simple, 0, QByteArray("\xFF\xD0", 2));
    QTest::newRow("an unknown marker inside the second scan's data, no interval")
        << insertedIntoScan(simple, 1, QByteArray("\xFF\x05", 2));
    Options restarted = progressive;
    restarted.restartInterval = 1;
    const QByteArray everyMcu = encodePattern(restarted, QSize(64, 48));
    QTest::newRow("restart markers after every MCU") << everyMcu;
    QTest::newRow("an unknown marker inside the second scan's data, restart interval 1")
        << insertedIntoScan(everyMcu, 1, QByteArray("\xFF\x05", 2));
    QTest::newRow("fill bytes before a restart marker") << [&] {
        QByteArray data = everyMcu;
        const qsizetype restart = data.indexOf("\xFF\xD1");
        return data.insert(restart, QByteArray(3, '\xFF'));
    }();

    Options sequential;
    sequential.scans = {{{0}, 0, 63}, {{1}, 0, 63}, {{2}, 0, 63}};
    QTest::newRow("sequential, a scan per component") << encodePattern(sequential);
    Options arithmetic = progressive;
    arithmetic.arithmetic = true;
    QTest::newRow("arithmetic progressive, FF 00 before the third scan")
        << insertedBeforeScan(encodePattern(arithmetic), 2, QByteArray("\xFF\x00", 2));
    // libjpeg reads the first scan of a sequential file that holds every component, and no more.
    QTest::newRow("baseline with a second scan after it")
        << withLastScanRepeated(encodePattern(), 1);
}

void JpegDecoderTest::plansTheScansLibjpegStarts()
{
    QFETCH(QByteArray, data);

    QCOMPARE(jpeg::plan(data).scans, scansLibjpegStarts(data));
}

// Restart markers are part of a scan's data: with one after every MCU, the data is charged as
// the same data without them, and a little more for the markers.
void JpegDecoderTest::restartMarkersLeaveTheDataCharged_data()
{
    QTest::addColumn<Options>("options");

    const auto add = [](const char* name, bool progressive, bool arithmetic) {
        Options options;
        options.progressive = progressive;
        options.arithmetic = arithmetic;
        options.sampling = Sampling::S444;
        options.quality = 100;
        QTest::newRow(name) << options;
    };
    add("baseline", false, false);
    add("progressive", true, false);
    add("arithmetic", false, true);
    add("arithmetic progressive", true, true);
}

void JpegDecoderTest::restartMarkersLeaveTheDataCharged()
{
    QFETCH(Options, options);

    const QImage source = grainyPattern(QSize(256, 256));
    const QByteArray plain = encode(source, options);
    options.restartInterval = 1;
    const QByteArray restarted = encode(source, options);
    QVERIFY(restartMarkerCount(restarted) > 1000);
    const jpeg::WorkPlan withoutMarkers = jpeg::plan(plain), withMarkers = jpeg::plan(restarted);
    QVERIFY2(withMarkers.planned >= withoutMarkers.planned,
             qPrintable(QStringLiteral("%1 with restart markers, %2 without")
                            .arg(withMarkers.planned)
                            .arg(withoutMarkers.planned)));
}

// Whatever libjpeg's own encoder makes of a photograph, with its options and scan scripts of up
// to a hundred scans, fits the budget of its frame: the budget is twice the costliest of them.
void JpegDecoderTest::ordinaryEncodingsFitTheBudget_data()
{
    QTest::addColumn<QByteArray>("data");

    const QImage photograph = grainyPattern(QSize(640, 480));
    const auto add = [&photograph](const QString& name, Options options) {
        QTest::newRow(qPrintable(name)) << encode(photograph, options);
    };
    for (const bool arithmetic : {false, true}) {
        const QString coding =
            arithmetic ? QStringLiteral("arithmetic") : QStringLiteral("Huffman");
        Options options;
        options.arithmetic = arithmetic;
        options.optimizeCoding = !arithmetic;
        options.quality = 100;
        options.sampling = Sampling::S444;
        add(coding + QStringLiteral(", q100 4:4:4 sequential"), options);
        options.progressive = true;
        add(coding + QStringLiteral(", q100 4:4:4 progressive"), options);
        options.restartInterval = 1;
        add(coding + QStringLiteral(", q100 4:4:4 progressive, a restart every MCU"), options);
        options.restartInterval = 0;
        options.sampling = Sampling::S420;
        add(coding + QStringLiteral(", q100 4:2:0 progressive"), options);
        options.sampling = Sampling::S444;
        options.scans = spectralScript(3, 100);
        add(coding + QStringLiteral(", q100 4:4:4, 100 scans of bands"), options);
        // The AC coefficients of each component one bit a scan, from the tenth down.
        options.scans = {{{0, 1, 2}, 0, 0, 0, 1}};
        for (int c = 0; c < 3; ++c) {
            options.scans.append({{c}, 1, 63, 0, 10});
            for (int bit = 10; bit > 0; --bit)
                options.scans.append({{c}, 1, 63, bit, bit - 1});
        }
        options.scans.append({{0, 1, 2}, 0, 0, 1, 0});
        add(coding + QStringLiteral(", q100 4:4:4, every AC bit in a scan of its own"), options);
        options.scans = {};
        options.progressive = false;
        options.quality = 50;
        add(coding + QStringLiteral(", q50 4:2:0 sequential"), options);
    }
}

void JpegDecoderTest::ordinaryEncodingsFitTheBudget()
{
    QFETCH(QByteArray, data);

    jpeg::DecodeLimits limits;
    limits.minWork = 0; // the budget of the frame alone
    const jpeg::WorkPlan plan = jpeg::plan(data, limits);
    QVERIFY2(plan.withinBudget(),
             qPrintable(QStringLiteral("%1 of %2").arg(plan.planned).arg(plan.budget)));
    QCOMPARE(plan.scans, scansLibjpegStarts(data));
    jpeg::DecodeReport report;
    DECODE(picture, data, limits, &report);
    QCOMPARE(report.scansDecoded, plan.scans);
}

// The second bound, for scans libjpeg might start that the plan did not see: each scan is charged
// as libjpeg starts it, and libjpeg is stopped at the first scan past the budget, before any of
// its data is decoded.
void JpegDecoderTest::scanBoundStopsLibjpegAtTheScanPastIt()
{
    const QByteArray crafted = scansOverEmptyRuns(QSize(512, 512), 1, 40);
    auto run = std::make_unique<BoundedDecode>();
    run->work = {std::numeric_limits<std::int64_t>::max(), 0, 0};
    decodeWithScanBound(crafted, run.get());
    QVERIFY(!run->stopped);
    QCOMPARE(run->work.scansCounted, 40);
    const std::vector<std::int64_t> chargedAt(run->chargedAt, run->chargedAt + 41);
    // Every scan costs its start and its blocks: at least a nanosecond a block.
    for (int scan = 1; scan <= 40; ++scan)
        QVERIFY(chargedAt[scan] - chargedAt[scan - 1] >= 64 * 64);

    for (const int fits : {1, 5, 39}) {
        run->work = {chargedAt[fits], 0, 0};
        decodeWithScanBound(crafted, run.get());
        QVERIFY2(run->stopped, qPrintable(QString::number(fits)));
        QCOMPARE(run->work.scansCounted, fits + 1);
    }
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
    // What lies between two segments does not hide the scans after it.
    row("8192 x 8192 gray, 103 refinements, FF 00 and fill bytes before the second",
        insertedBeforeScan(scansOverEmptyRuns(QSize(8192, 8192), 1, 103), 1,
                           QByteArray("\xFF\xFE\x00\x02\xFF\x00\xFF\xFF", 8)),
        floor, false);
    row("8192 x 8192 CMYK, 70 refinements of each component over empty runs",
        scansOverEmptyRuns(QSize(8192, 8192), 4, 70), floor, false);
    row("2048 x 2048 CMYK, 70 refinements of each component over empty runs",
        scansOverEmptyRuns(QSize(2048, 2048), 4, 70), floor, false);
    row("2048 x 2048 YCbCr, 140 refinements of each component over empty runs",
        scansOverEmptyRuns(QSize(2048, 2048), 3, 140), floor, false);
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
