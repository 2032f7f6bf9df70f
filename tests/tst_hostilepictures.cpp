// Photographs are files anyone can replace. Thousands of broken and hostile ones, made from
// valid files by tests/support/jpegcorpus, must each either decode to a full picture or fail with
// "JPEG error", quickly and within bounded memory, and a failed load must leave the picture box
// as it was.

#include "failures/failure.h"
#include "pictures/jpegdecoder.h"
#include "pictures/picturebox.h"
#include "pictures/pictureloader.h"

#include "jpegfixtures.h"

#include "support/jpegcorpus.h"
#include "support/repaints.h"
#include "support/testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace jpegcorpus;

namespace {

// Generous bounds: a safety net against a freeze or a runaway allocation, not a timing test.
// AddressSanitizer makes large allocations slower; under valgrind everything takes some fifty
// times longer, and memcheck's own bookkeeping counts in the resident set.
// The time is bounded only where VIRDELON_WALL_CLOCK_BOUNDS is set, as in the CTest entry
// labelled `timing`: a slow or loaded machine must not fail the others. They bound the work.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif
#else
constexpr int kSlowdown = 1;
#endif

bool underValgrind()
{
    return qEnvironmentVariable("LD_PRELOAD").contains(QLatin1String("vgpreload"));
}
bool wallClockBounds()
{
    return !qEnvironmentVariableIsEmpty("VIRDELON_WALL_CLOCK_BOUNDS");
}
qint64 timeBoundMs()
{
    return 10'000 * (underValgrind() ? 50 : kSlowdown);
}
constexpr qint64 kMemoryBoundKiB = 512 * 1024;
qint64 memoryBoundKiB()
{
    return underValgrind() ? kMemoryBoundKiB * 3 / 2 : kMemoryBoundKiB;
}

// A field of /proc/self/status in KiB, -1 when it is not there.
qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The time and the memory one call takes: the growth of the resident set's high-water mark over
// the resident set before the call. Writing 5 to clear_refs resets the mark; where that is not
// allowed the mark of the whole run so far stands in, which can only hide growth, not invent it.
struct Cost {
    qint64 ms = 0;
    qint64 growthKiB = 0;
};

Cost measure(const std::function<void()>& call)
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    const bool reset = clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
    clearRefs.close();
    const qint64 before = reset ? statusKiB("VmRSS") : statusKiB("VmHWM");
    QElapsedTimer timer;
    timer.start();
    call();
    Cost cost;
    cost.ms = timer.elapsed();
    cost.growthKiB = statusKiB("VmHWM") - before;
    return cost;
}

// What a call of jpeg::decode or pictureloader::read came to: no message when it succeeded.
std::optional<QString> failureOf(const std::function<void()>& call)
{
    try {
        call();
        return std::nullopt;
    } catch (const Failure& failure) {
        return QString::fromUtf8(failure.what());
    }
}

// Counts of one row, for the log.
struct Tally {
    int decoded = 0, failed = 0;
    Cost worst;
    QString slowest, hungriest;

    void add(const Specimen& specimen, const Cost& cost, bool ok)
    {
        ++(ok ? decoded : failed);
        if (cost.ms >= worst.ms) {
            worst.ms = cost.ms;
            slowest = specimen.name;
        }
        if (cost.growthKiB >= worst.growthKiB) {
            worst.growthKiB = cost.growthKiB;
            hungriest = specimen.name;
        }
    }
    void log() const
    {
        qInfo("%d files: %d decoded, %d failed; slowest %lld ms (%s); most memory %lld MiB (%s)",
              decoded + failed, decoded, failed, worst.ms, qPrintable(slowest),
              worst.growthKiB / 1024, qPrintable(hungriest));
    }
};

#define CHECK(condition, specimen, what)                                                           \
    QVERIFY2(condition, qPrintable((specimen).name + QStringLiteral(": ") + (what)))

#define CHECK_TIME(specimen, cost)                                                                 \
    CHECK(!wallClockBounds() || (cost).ms <= timeBoundMs(), specimen,                              \
          QStringLiteral("took %1 ms").arg((cost).ms))
#define CHECK_MEMORY(specimen, cost)                                                               \
    CHECK((cost).growthKiB <= memoryBoundKiB(), specimen,                                          \
          QStringLiteral("took %1 MiB").arg((cost).growthKiB / 1024))

// What decoding `jpeg` at full size holds at once when libjpeg keeps all its coefficients: the
// picture and 64 coefficients of 2 bytes per block of every component, over whole MCUs.
qint64 wholeImageKiB(QByteArrayView jpeg)
{
    const jpegfixtures::Frame header = jpegfixtures::frame(jpeg);
    const int hMax = *std::max_element(header.horizontal.begin(), header.horizontal.end());
    const int vMax = *std::max_element(header.vertical.begin(), header.vertical.end());
    const qint64 mcuColumns = (header.width + 8 * hMax - 1) / (8 * hMax);
    const qint64 mcuRows = (header.height + 8 * vMax - 1) / (8 * vMax);
    qint64 bytes = qint64(header.width) * header.height * 4;
    for (qsizetype c = 0; c < header.horizontal.size(); ++c)
        bytes += mcuColumns * header.horizontal[c] * mcuRows * header.vertical[c] * 64 * 2;
    return bytes / 1024;
}

} // namespace

class HostilePicturesTest : public QObject {
    Q_OBJECT
private slots:
    void decodesOrFails_data() { corpus(); }
    void decodesOrFails();
    void failedLoadKeepsThePicture_data() { corpus(); }
    void failedLoadKeepsThePicture();
    void wholeImageBuffersStayBounded_data();
    void wholeImageBuffersStayBounded();
    void hugeFileStaysBounded();
    void craftedBrandStaysSmall();

private:
    static void corpus();
};

// One row per kind of damage and source file; each row runs every file made for it.
void HostilePicturesTest::corpus()
{
    QTest::addColumn<QList<Specimen>>("specimens");

    using Damage = QList<Specimen> (*)(QByteArrayView);
    const std::pair<const char*, Damage> damages[] = {
        {"cuts at segment boundaries", cutsAtSegmentBoundaries},
        {"cuts inside scans", cutsInsideScans},
        {"header bit flips", [](QByteArrayView jpeg) { return headerBitFlips(jpeg, 0x48454144); }},
        {"scan bit flips", [](QByteArrayView jpeg) { return scanBitFlips(jpeg, 0x5343414e); }},
        {"wrong segment lengths", wrongSegmentLengths},
        {"wrong dimensions", wrongDimensions},
        {"unsupported frames", unsupportedFrames},
    };
    for (const Source source : sources()) {
        const QByteArray valid = sourceFile(source);
        for (const auto& [kind, damage] : damages)
            QTest::addRow("%s, %s", kind, qPrintable(sourceName(source))) << damage(valid);
    }
    QTest::newRow("floods") << floods();
    QTest::newRow("not JPEG") << notJpeg();
}

void HostilePicturesTest::decodesOrFails()
{
    QFETCH(QList<Specimen>, specimens);
    QVERIFY(!specimens.isEmpty());

    Tally tally;
    for (const Specimen& specimen : specimens) {
        Picture picture;
        std::optional<QString> failure;
        jpeg::DecodeReport report;
        const Cost cost = measure([&] {
            failure = failureOf([&] { picture = jpeg::decode(specimen.data, {}, &report); });
        });
        CHECK_TIME(specimen, cost);
        CHECK_MEMORY(specimen, cost);
        // The work: a file past its budget has none of its scans decoded.
        CHECK(report.plan.withinBudget() || report.scansDecoded == 0, specimen,
              QStringLiteral("%1 scans decoded past the budget").arg(report.scansDecoded));
        tally.add(specimen, cost, !failure);
        if (failure) {
            CHECK(*failure == QLatin1String(jpeg::errorMessage), specimen, *failure);
            continue;
        }
        CHECK(!picture.isNull(), specimen, QStringLiteral("decoded to nothing"));
        CHECK(picture.format() == QImage::Format_RGB32, specimen, QStringLiteral("not RGB32"));
        // At full size and pixel for pixel what plain libjpeg makes of the same bytes: no row is
        // left undecoded, whatever the damage.
        const QImage reference = jpegfixtures::referenceDecode(specimen.data);
        if (!reference.isNull()) {
            CHECK(picture.size() == reference.size(), specimen, QStringLiteral("not at full size"));
            CHECK(picture == reference, specimen, QStringLiteral("not what libjpeg decodes"));
        } else {
            const jpegfixtures::Frame header = jpegfixtures::frame(specimen.data);
            CHECK(picture.size() == QSize(header.width, header.height), specimen,
                  QStringLiteral("not at full size"));
        }
    }
    tally.log();
}

void HostilePicturesTest::failedLoadKeepsThePicture()
{
    QFETCH(QList<Specimen>, specimens);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("2.jpg"));

    PictureBox box;
    PaintCounter counter;
    box.resize(178, 90);
    box.setPicture(previousPicture());
    box.installEventFilter(&counter);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTRY_VERIFY(counter.paints > 0);
    settle();
    counter.paints = 0;

    // The files that do not decode first, all into the same box, which must neither change nor
    // be repainted; then those that do, each of which must show what the decoder gives.
    QList<Specimen> decodable;
    Tally tally;
    for (const Specimen& specimen : specimens) {
        if (!failureOf([&] { jpeg::decode(specimen.data); })) {
            decodable.append(specimen);
            continue;
        }
        QVERIFY(jpegfixtures::writeFile(path, specimen.data));
        const qint64 key = box.picture().cacheKey();
        std::optional<QString> failure;
        const Cost cost = measure(
            [&] { failure = failureOf([&] { box.setPicture(pictureloader::read(path)); }); });
        CHECK_TIME(specimen, cost);
        CHECK_MEMORY(specimen, cost);
        tally.add(specimen, cost, false);
        CHECK(failure, specimen, QStringLiteral("loaded what does not decode"));
        CHECK(*failure == QLatin1String(jpeg::errorMessage), specimen, *failure);
        CHECK(box.picture().cacheKey() == key, specimen, QStringLiteral("the box changed"));
    }
    settle();
    QCOMPARE(counter.paints, 0);

    for (const Specimen& specimen : decodable) {
        const Picture decoded = jpeg::decode(specimen.data);
        QVERIFY(jpegfixtures::writeFile(path, specimen.data));
        std::optional<QString> failure;
        const Cost cost = measure(
            [&] { failure = failureOf([&] { box.setPicture(pictureloader::read(path)); }); });
        CHECK_TIME(specimen, cost);
        CHECK_MEMORY(specimen, cost);
        tally.add(specimen, cost, true);
        CHECK(!failure, specimen, failure.value_or(QString()));
        CHECK(box.picture() == decoded, specimen, QStringLiteral("shows another picture"));
    }
    if (!decodable.isEmpty())
        QTRY_VERIFY(counter.paints > 0);
    tally.log();
}

void HostilePicturesTest::wholeImageBuffersStayBounded_data()
{
    QTest::addColumn<Specimen>("specimen");
    for (const Specimen& specimen : wholeImageBuffers()) {
        const qint64 needed = wholeImageKiB(specimen.data);
        QTest::addRow("%s (%lld MiB)", qPrintable(specimen.name), needed / 1024) << specimen;
    }
}

void HostilePicturesTest::wholeImageBuffersStayBounded()
{
    QFETCH(Specimen, specimen);

    Picture picture;
    std::optional<QString> failure;
    const Cost cost =
        measure([&] { failure = failureOf([&] { picture = jpeg::decode(specimen.data); }); });
    // Each is a valid file cut short, of a size within the pixel bound: it decodes whole.
    QCOMPARE(failure.value_or(QStringLiteral("(decoded)")), QStringLiteral("(decoded)"));
    const jpegfixtures::Frame header = jpegfixtures::frame(specimen.data);
    QCOMPARE(picture.size(), QSize(header.width, header.height));
    qInfo("%lld ms, %lld MiB", cost.ms, cost.growthKiB / 1024);
    if (underValgrind())
        QSKIP("valgrind's bookkeeping hides the cost; the decode is checked all the same");
    CHECK_TIME(specimen, cost);
    // These hold the picture and every coefficient at once, more than the other files may take:
    // the decoder's own bound applies.
    const jpeg::DecodeLimits limits;
    const qint64 boundKiB = (limits.maxPixelBytes + limits.maxWorkingBytes()) / 1024;
    CHECK(cost.growthKiB <= boundKiB, specimen,
          QStringLiteral("took %1 MiB").arg(cost.growthKiB / 1024));
}

// A file of a gigabyte that costs no disk (it is sparse, all zeros), named like a photograph.
void HostilePicturesTest::hugeFileStaysBounded()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("2.jpg"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(1) << 30));
    }
    PictureBox box;
    box.setPicture(previousPicture());
    const qint64 key = box.picture().cacheKey();

    std::optional<QString> failure;
    const Cost cost =
        measure([&] { failure = failureOf([&] { box.setPicture(pictureloader::read(path)); }); });
    QCOMPARE(failure.value_or(QStringLiteral("(loaded)")), QLatin1String(jpeg::errorMessage));
    QCOMPARE(box.picture().cacheKey(), key);
    qInfo("%lld ms, %lld MiB", cost.ms, cost.growthKiB / 1024);
    if (underValgrind())
        QSKIP("valgrind's bookkeeping hides the cost; the load is checked all the same");
    QVERIFY2(cost.growthKiB <= kMemoryBoundKiB, qPrintable(QString::number(cost.growthKiB / 1024)));
    QVERIFY2(!wallClockBounds() || cost.ms < 1000, qPrintable(QString::number(cost.ms)));
}

// A brand whose four photographs are crafted to cost seconds each: each is refused before
// libjpeg keeps a coefficient of it, so the four together take next to no memory.
void HostilePicturesTest::craftedBrandStaysSmall()
{
    using jpegfixtures::scansOverEmptyRuns;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    jpegfixtures::Options progressive;
    progressive.progressive = true;
    const QByteArray simple = jpegfixtures::encodePattern(progressive, QSize(16, 16));
    const QByteArray files[] = {
        scansOverEmptyRuns(QSize(8192, 8192), 1, 103),
        scansOverEmptyRuns(QSize(8192, 8192), 4, 70),
        scansOverEmptyRuns(QSize(4096, 4096), 3, 140),
        jpegfixtures::withDimensions(jpegfixtures::withLastScanRepeated(simple, 6000), 2000, 2000),
    };
    QStringList paths;
    for (const QByteArray& data : files) {
        paths.append(folder.filePath(QStringLiteral("%1.jpg").arg(paths.size() + 2)));
        QVERIFY(jpegfixtures::writeFile(paths.last(), data));
    }

    PictureBox boxes[4];
    QStringList failures;
    const Cost cost = measure([&] {
        for (int i = 0; i < 4; ++i) {
            const std::optional<QString> failure =
                failureOf([&] { boxes[i].setPicture(pictureloader::read(paths[i])); });
            failures.append(failure.value_or(QStringLiteral("(loaded)")));
        }
    });
    QCOMPARE(failures, QStringList(4, QLatin1String(jpeg::errorMessage)));
    qInfo("%lld ms, %lld MiB", cost.ms, cost.growthKiB / 1024);
    if (underValgrind())
        QSKIP("valgrind's bookkeeping hides the cost; the loads are checked all the same");
    QVERIFY2(cost.growthKiB <= 32 * 1024, qPrintable(QString::number(cost.growthKiB / 1024)));
}

EXHIBITION_TEST_MAIN(HostilePicturesTest)
#include "tst_hostilepictures.moc"
