/*
 * Checks where a picture box places its picture, which pixels it paints, when it repaints and how
 * boxes share embedded pictures. Painting is judged through pictures whose colours encode their
 * own coordinates: codedPicture() makes one, Stage shows it over a plain parent and grabs the
 * result, and sourceOf() turns a grabbed colour back into a source pixel. Placement is compared
 * with fixed sizes and with drawingrule::destination(), while sharing is read off the cache keys
 * of the pictures. initTestCase() proves the colour code first, since the painting checks depend
 * on it.
 */
#include "failures/failure.h"
#include "pictures/drawingrule.h"
#include "pictures/jpegdecoder.h"
#include "pictures/picturebox.h"

#include "support/repaints.h"
#include "support/testmain.h"
#include <QFile>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// Pictures whose every pixel has a colour of its own, far from its neighbours' colours: the
// pixel index is scrambled by an odd multiplier modulo 2^24. A colour an averaging scaler makes
// from several pixels is almost never one of the picture's colours, and a colour that is one
// names exactly the source pixel it came from.
constexpr std::uint32_t kMultiplier = 0x9E3779u; // odd, so invertible modulo 2^24
// Red, green and blue take the low 24 bits of a QRgb, so the code lives there and leaves the alpha
// byte alone.
constexpr std::uint32_t kMask = 0xFFFFFFu;

std::uint32_t inverseMultiplier()
{
    // An odd number is its own inverse modulo 8, so this start has three correct low bits. A round
    // doubles them: 6, 12, 24, 48, which passes 32 well before the loop ends.
    std::uint32_t inverse = kMultiplier; // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - kMultiplier * inverse;
    // An inverse modulo 2^32 is also one modulo 2^24 once the high bits are dropped.
    return inverse & kMask;
}

// Numbers the pixels row by row and scrambles the number. Colours stay unique while the picture
// has at most 2^24 pixels; 700 x 365 has 255,500. Pixel (3, 5) at width 700 has the index 5 * 700
// + 3 = 3503.
QRgb codeColour(int x, int y, int width)
{
    const std::uint32_t index = std::uint32_t(y) * std::uint32_t(width) + std::uint32_t(x);
    return 0xFF000000u | ((index * kMultiplier) & kMask);
}

// The source pixel a colour names, or (-1, -1) when no pixel of a `size` picture has it.
QPoint sourceOf(QRgb colour, QSize size)
{
    // The first mask drops the alpha byte, the second reduces the wrapped 32-bit product to 24
    // bits, which undoes the multiplication in codeColour().
    const std::uint32_t index = ((colour & kMask) * inverseMultiplier()) & kMask;
    if (index >= std::uint32_t(size.width()) * std::uint32_t(size.height()))
        return {-1, -1};
    // The size must be the one the picture was coded with: 3503 at width 700 gives 3503 % 700 = 3
    // and 3503 / 700 = 5, but another width would name another pixel.
    return {int(index % std::uint32_t(size.width())), int(index / std::uint32_t(size.width()))};
}

QImage codedPicture(QSize size)
{
    // QImage leaves its pixels uninitialised here; the loops below set each of them.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, codeColour(x, y, size.width()));
    return image;
}

// Must not be a code colour, or an unpainted pixel could pass for a painted one; initTestCase()
// checks that.
const QColor kBackground(0x12, 0x34, 0x05);
const QSize kBoxSize(178, 90);
// Off the parent's origin and clear of its edges: the box ends at x 215 of 260 and y 113 of 170,
// so painting beyond any side of it would show in the grab.
const QPoint kBoxAt(37, 23);

// A parent with a solid background and a 178 x 90 picture box inside it, shown.
struct Stage {
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
    // A raw pointer because the parent widget owns the box and deletes it. It must stay declared
    // after `parent`, whose value its initialiser uses.
    PictureBox* box = new PictureBox(parent.get());

    Stage()
    {
        QPalette palette = parent->palette();
        palette.setColor(QPalette::Window, kBackground);
        parent->setPalette(palette);
        // The grab has to show a known colour wherever the box paints nothing.
        parent->setAutoFillBackground(true);
        parent->setFixedSize(260, 170);
        box->setGeometry(QRect(kBoxAt, kBoxSize));
        parent->show();
    }
    // Renders the parent together with the box. The fixed format lets the result be compared
    // directly with images built as RGB32.
    QImage grab() const { return parent->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

} // namespace

// Qt Test runs these private slots in the order of declaration. A slot named with the suffix _data
// fills the rows for the slot without it, and initTestCase() runs once before them all; if it
// fails, the others do not run.
class PictureBoxTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void drawingRule_data();
    void drawingRule();
    void paintsNearestNeighbourInsideTheDestinationOnly_data();
    void paintsNearestNeighbourInsideTheDestinationOnly();
    void clearLeavesTheAreaUnpainted();
    void repaintsOnlyWhenThePictureChanges();
    void embeddedPictureIsSharedOnlyWhileShown_data();
    void embeddedPictureIsSharedOnlyWhileShown();
    void embeddedPictureNoBoxShowsIsLetGo();
    void failedEmbeddedPictureLeavesTheBox_data();
    void failedEmbeddedPictureLeavesTheBox();
};

void PictureBoxTest::initTestCase()
{
    // The code colours must be what the test thinks they are, and the background none of them.
    QCOMPARE((kMultiplier * inverseMultiplier()) & kMask, 1u);
    // The last pixel of the largest coded picture used here, index 255,499, so the top of the
    // range survives the round trip.
    QCOMPARE(sourceOf(codeColour(699, 364, 700), QSize(700, 365)), QPoint(699, 364));
    QCOMPARE(sourceOf(codeColour(3, 5, 700), QSize(700, 365)), QPoint(3, 5));
    // The background's index is thus 255,500 or more, which also puts it outside the smaller
    // pictures painted in these tests.
    QCOMPARE(sourceOf(kBackground.rgb(), QSize(700, 365)), QPoint(-1, -1));
    QCOMPARE(sourceOf(kBackground.rgb(), QSize(100, 50)), QPoint(-1, -1));
}

void PictureBoxTest::drawingRule_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("expected");

    // Builds the row's name from the sizes, so a failure report says which case it was.
    const auto row = [](QSize picture, QSize box, QSize expected) {
        QTest::addRow("%dx%d in %dx%d", picture.width(), picture.height(), box.width(),
                      box.height())
            << picture << box << expected;
    };
    // The tighter side decides and the other is cut down to a whole number: 90 / 365 is less than
    // 178 / 700, so the height fills the box and the width is 700 * 90 / 365 = 172.6, giving 172.
    row({700, 365}, {178, 90}, {172, 90});
    row({700, 365}, {180, 90}, {172, 90});
    // Here the width is the tighter side: 365 * 485 / 700 = 252.9, giving 252.
    row({700, 365}, {485, 328}, {485, 252});
    row({550, 347}, {485, 328}, {485, 305});
    row({700, 365}, {194, 106}, {194, 101});
    row({700, 365}, {194, 98}, {187, 98});
    row({700, 365}, {192, 98}, {187, 98});
    // A picture that fits keeps its size; it is not enlarged to fill the box.
    row({100, 50}, {178, 90}, {100, 50});
    row({178, 90}, {178, 90}, {178, 90});
    // One pixel too wide is enough to shrink both sides: 90 * 178 / 179 = 89.5, giving 89.
    row({179, 90}, {178, 90}, {178, 89});
    row({200, 50}, {178, 90}, {178, 44});
    row({50, 200}, {178, 90}, {22, 90});
    row({0, 0}, {178, 90}, {0, 0});
    // Sides near the JPEG maximum: the products need more than 32 bits.
    row({65535, 65535}, {178, 90}, {90, 90});
    // Cutting down can leave nothing of a thin picture: 1 * 178 / 65535 is below one, so the
    // height is 0.
    row({65535, 1}, {178, 90}, {178, 0});
    row({1, 65535}, {178, 90}, {0, 90});
    row({65535, 65535}, {50000, 40000}, {40000, 40000});
    row({65535, 65535}, {40000, 50000}, {40000, 40000});
    row({65535, 40000}, {65534, 65535}, {65534, 39999});
    row({10, 10}, {0, 0}, {0, 0});
}

void PictureBoxTest::drawingRule()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QSize, expected);

    QCOMPARE(drawingrule::destination(picture, box), QRect(QPoint(0, 0), expected));

    // The box answers the same.
    if (qint64(picture.width()) * picture.height() <= 1'000'000) {
        PictureBox pictureBox;
        pictureBox.resize(box);
        // An empty size stands for a box that was given no picture, which must answer with an
        // empty rectangle.
        if (!picture.isEmpty()) {
            QImage image(picture, QImage::Format_RGB32);
            image.fill(Qt::white);
            pictureBox.setPicture(image);
        }
        QCOMPARE(pictureBox.destination(), QRect(QPoint(0, 0), expected));
    }
}

void PictureBoxTest::paintsNearestNeighbourInsideTheDestinationOnly_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<bool>("enabled");

    // Disabled widgets are often drawn greyed, so each size runs in both states with the same
    // expectations.
    for (const bool enabled : {true, false}) {
        const char* state = enabled ? "enabled" : "disabled";
        QTest::addRow("700x365 shrunk, %s", state) << QSize(700, 365) << enabled;
        QTest::addRow("50x200 shrunk, %s", state) << QSize(50, 200) << enabled;
        QTest::addRow("179x90 shrunk by a pixel, %s", state) << QSize(179, 90) << enabled;
        QTest::addRow("100x50 fits, %s", state) << QSize(100, 50) << enabled;
        QTest::addRow("178x90 fills, %s", state) << QSize(178, 90) << enabled;
    }
}

void PictureBoxTest::paintsNearestNeighbourInsideTheDestinationOnly()
{
    QFETCH(QSize, pictureSize);
    QFETCH(bool, enabled);

    Stage stage;
    QVERIFY(QTest::qWaitForWindowExposed(stage.parent.get()));
    const QImage picture = codedPicture(pictureSize);
    stage.box->setPicture(picture);
    stage.box->setEnabled(enabled);
    const QRect destination = stage.box->destination();
    QCOMPARE(destination, drawingrule::destination(pictureSize, kBoxSize));
    // With equal sizes there is no scaling, and each pixel must come from exactly its own
    // position.
    const bool copied = destination.size() == pictureSize;

    const QImage grabbed = stage.grab();
    // Pixel coordinates in the grab are used as widget coordinates below, which holds only when
    // the two sizes agree.
    QCOMPARE(grabbed.size(), stage.parent->size());
    const QRect inParent = destination.translated(kBoxAt);
    for (int y = 0; y < grabbed.height(); ++y) {
        for (int x = 0; x < grabbed.width(); ++x) {
            const QRgb colour = grabbed.pixel(x, y);
            if (!inParent.contains(x, y)) {
                if (colour != kBackground.rgb())
                    QFAIL(qPrintable(
                        QStringLiteral("painted outside the destination at %1, %2").arg(x).arg(y)));
                continue;
            }
            const int dx = x - inParent.left(), dy = y - inParent.top();
            const QPoint source = sourceOf(colour, pictureSize);
            // Averaged colours end here almost without exception: even 700 x 365 uses just 255,500
            // of the 16,777,216 possible colours, about 1.5%.
            if (source.x() < 0)
                QFAIL(qPrintable(QStringLiteral("colour %1 at %2, %3 is not in the picture")
                                     .arg(colour, 8, 16, QLatin1Char('0'))
                                     .arg(dx)
                                     .arg(dy)));
            if (copied) {
                if (source != QPoint(dx, dy))
                    QFAIL(qPrintable(QStringLiteral("%1, %2 shows the source pixel %3, %4")
                                         .arg(dx)
                                         .arg(dy)
                                         .arg(source.x())
                                         .arg(source.y())));
                continue;
            }
            // Nearest neighbour: the source pixel under the destination pixel's centre, give or
            // take one for rounding.
            const double idealX = (dx + 0.5) * pictureSize.width() / destination.width();
            const double idealY = (dy + 0.5) * pictureSize.height() / destination.height();
            // Shrinking 700 columns to 172 puts column 0 at 0.5 * 700 / 172 = 2.03. Source columns
            // 1 and 2 pass, with centres at 1.5 and 2.5; column 3 at 3.5 does not.
            if (std::abs(source.x() + 0.5 - idealX) > 1.0 ||
                std::abs(source.y() + 0.5 - idealY) > 1.0)
                QFAIL(qPrintable(QStringLiteral("%1, %2 shows the source pixel %3, %4")
                                     .arg(dx)
                                     .arg(dy)
                                     .arg(source.x())
                                     .arg(source.y())));
        }
    }

    // Enabled or not, the box draws the same.
    stage.box->setEnabled(!enabled);
    QCOMPARE(stage.grab(), grabbed);
}

void PictureBoxTest::clearLeavesTheAreaUnpainted()
{
    Stage stage;
    QVERIFY(QTest::qWaitForWindowExposed(stage.parent.get()));
    QImage background(stage.parent->size(), QImage::Format_RGB32);
    background.fill(kBackground);
    QCOMPARE(stage.grab(), background); // an empty box paints nothing

    stage.box->setPicture(codedPicture(QSize(700, 365)));
    // Proves that the box had painted something, without which the last comparison would show
    // nothing about clear().
    QVERIFY(stage.grab() != background);
    stage.box->clear();
    QVERIFY(stage.box->picture().isNull());
    QCOMPARE(stage.box->destination(), QRect(0, 0, 0, 0));
    QCOMPARE(stage.grab(), background);
}

void PictureBoxTest::repaintsOnlyWhenThePictureChanges()
{
    Stage stage;
    PaintCounter counter;
    // Installed before the wait, so that the first exposure's paint is counted too.
    stage.box->installEventFilter(&counter);
    QVERIFY(QTest::qWaitForWindowExposed(stage.parent.get()));
    QTRY_VERIFY(counter.paints > 0); // the first exposure
    settle();

    counter.paints = 0;
    stage.box->clear(); // already empty
    // A missing repaint cannot be awaited with QTRY_VERIFY, which would accept a count of 0 at
    // once; the events are given time first, then the count is checked.
    settle();
    QCOMPARE(counter.paints, 0);

    // The check above means something only if a repaint that was asked for shows up the same way.
    stage.box->update();
    settle();
    QVERIFY(counter.paints > 0);

    counter.paints = 0;
    stage.box->setPicture(codedPicture(QSize(100, 50)));
    QTRY_VERIFY(counter.paints > 0);
    settle();

    counter.paints = 0;
    stage.box->setPicture(stage.box->picture()); // the same picture again still repaints
    QTRY_VERIFY(counter.paints > 0);
    settle();

    counter.paints = 0;
    stage.box->clear(); // filled
    QTRY_VERIFY(counter.paints > 0);
    settle();

    counter.paints = 0;
    stage.box->clear(); // empty again
    settle();
    QCOMPARE(counter.paints, 0);
}

void PictureBoxTest::embeddedPictureIsSharedOnlyWhileShown_data()
{
    QTest::addColumn<QString>("change"); // what the first box goes through before the second
    QTest::addColumn<bool>("shared");

    QTest::newRow("first box unchanged") << "none" << true;
    QTest::newRow("first box given another picture") << "setPicture" << false;
    QTest::newRow("first box cleared") << "clear" << false;
}

void PictureBoxTest::embeddedPictureIsSharedOnlyWhileShown()
{
    QFETCH(QString, change);
    QFETCH(bool, shared);
    const QString resource = QStringLiteral(":/pictures/moto_a.jpg");
    QFile file(resource);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Decoded apart from the boxes, as the reference for the pixels.
    const Picture decoded = jpeg::decode(file.readAll());

    PictureBox first;
    first.setEmbeddedPicture(resource);
    if (change == QLatin1String("setPicture"))
        first.setPicture(codedPicture(QSize(700, 365)));
    else if (change == QLatin1String("clear"))
        first.clear();
    // Loaded while `first` still exists, since a picture is shared only as long as a box shows it.
    PictureBox second;
    second.setEmbeddedPicture(resource);

    QCOMPARE(second.picture(), decoded);
    // Copies of one image have the same cache key and separately decoded ones do not, so this
    // tells sharing from mere equality of pixels.
    QCOMPARE(second.picture().cacheKey() == first.picture().cacheKey(), shared);
    QCOMPARE(second.embeddedPicture(), resource);
}

// Nothing keeps a picture that no box shows any more: the next box decodes it again.
void PictureBoxTest::embeddedPictureNoBoxShowsIsLetGo()
{
    const QString resource = QStringLiteral(":/pictures/moto_c.jpg");
    // The key has to outlive the first box, which is destroyed at the end of the inner block.
    qint64 firstKey = 0;
    {
        PictureBox first;
        first.setEmbeddedPicture(resource);
        firstKey = first.picture().cacheKey();
    }
    PictureBox second;
    second.setEmbeddedPicture(resource);
    QVERIFY(!second.picture().isNull());
    // Cache keys come from a running number rather than an address, so a new decoding differs even
    // if it lands in the same memory.
    QVERIFY(second.picture().cacheKey() != firstKey);
}

void PictureBoxTest::failedEmbeddedPictureLeavesTheBox_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("message");
    // The two rows fail at different stages: the first finds no resource, the second finds one
    // whose content does not decode.
    QTest::newRow("no such resource") << ":/pictures/moto_e.jpg"
                                      << "Embedded picture not found: :/pictures/moto_e.jpg";
    QTest::newRow("not JPEG data") << ":/icons/window.ico" << jpeg::errorMessage;
}

void PictureBoxTest::failedEmbeddedPictureLeavesTheBox()
{
    QFETCH(QString, resource);
    QFETCH(QString, message);
    const QString shown = QStringLiteral(":/pictures/moto_b.jpg");
    PictureBox box;
    box.setEmbeddedPicture(shown);
    const qint64 key = box.picture().cacheKey();

    for (int attempt = 0; attempt < 2; ++attempt) { // nothing of a failure is kept either
        // Stays in place if nothing is thrown, so the comparison below then fails with a readable
        // value.
        QString failure = QStringLiteral("(shown)");
        try {
            box.setEmbeddedPicture(resource);
        } catch (const Failure& error) {
            failure = QString::fromUtf8(error.what());
        }
        QCOMPARE(failure, message);
        // An unchanged key means the old picture was not even replaced by an equal copy.
        QCOMPARE(box.picture().cacheKey(), key);
        QCOMPARE(box.embeddedPicture(), shown);
    }
}

// A class with Q_OBJECT defined in a .cpp needs its moc output included after the class.
EXHIBITION_TEST_MAIN(PictureBoxTest)
#include "tst_picturebox.moc"
