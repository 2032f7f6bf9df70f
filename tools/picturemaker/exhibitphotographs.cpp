/*
 * Turns the catalog's exhibit rows into JPEG pictures of cars in a hall. Rows become subjects,
 * each subject is composed as hall, sign and car, and the result is encoded and handed to the
 * output directory. The variation in size, hall, sign and car placement comes from generators
 * seeded with the subject's relative path, so it does not depend on the other exhibits. Within one
 * picture the random draws follow a fixed sequence, and an added or removed draw changes the ones
 * after it.
 */
#include "exhibitphotographs.h"

#include "carpainter.h"
#include "hallbackdrop.h"
#include "outputdirectory.h"
#include "photostage.h"
#include "stablerandom.h"
#include "surfaces.h"

#include "catalog/catalog.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Larger files are re-encoded a little coarser until they fit.
constexpr qsizetype kSizeLimit = 350 * 1024;
// Quality falls in steps of 3 from 85, so the values tried are 85, 82, 79, 76, 73 and 70.
constexpr int kQuality = 85;
constexpr int kLowestQuality = 70;

// Gives the trimmed text behind the label. A line that does not begin with the label and a label
// with nothing behind it both give an empty string, which fromCatalog treats as unreadable.
QString after(std::string_view line, const QString& label)
{
    const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    if (!text.startsWith(label))
        return {};
    return text.mid(label.size()).trimmed();
}

std::uint64_t seedOf(const ExhibitPhotographs::Subject& subject)
{
    const QByteArray path = subject.relativePath.toUtf8();
    return StableRandom::hash(
        std::string_view(path.constData(), static_cast<std::size_t>(path.size())));
}

QSize sizeOf(const ExhibitPhotographs::Subject& subject)
{
    // A generator of its own, started from an altered seed, keeps the size draws out of the
    // sequence that compose uses.
    StableRandom random(seedOf(subject) ^ 0x51CEull);
    const int width = 1280 + random.below(2048 - 1280 + 1);
    const qreal ratio = 1.5 + random.between(-0.04, 0.04);
    // The clamp matters at the ends of the width range: a width of 1280 at ratio 1.54 would give
    // 831 and is raised to 853, while 2048 at 1.46 would give 1403 and is lowered to 1365.
    const int height = std::clamp(static_cast<int>(std::lround(width / ratio)), 853, 1365);
    return {width, height};
}

QFont captionFont(qreal pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Splits a long name at the space nearest its middle.
QStringList linesFor(const QString& text)
{
    // For "BMW DIXI DA3 Wartburg" the middle is 10 and the spaces are at 3, 8 and 12. The last two
    // are equally near, and the strict comparison keeps the earlier one, giving "BMW DIXI" and
    // "DA3 Wartburg".
    const qsizetype middle = text.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u' ' && (best < 0 || std::abs(i - middle) < std::abs(best - middle)))
            best = i;
    }
    if (best < 0)
        return {text};
    return {text.left(best), text.mid(best + 1)};
}

// The exhibit's sign on the wall: a dark lacquered board, lit from above, with the model name
// large and the year under it. Returns the board's bottom edge.
qreal paintSign(QPainter& p, const QRectF& area, const ExhibitPhotographs::Subject& subject,
                StableRandom& random)
{
    const qreal height = area.height();
    const qreal width = area.width();
    // The model should read at about a tenth of the picture's height; names too long for one
    // line at that size are set on two.
    const qreal preferred = height * 0.105;
    const qreal room = width * 0.84;
    QStringList lines = {subject.model};
    qreal size = preferred;
    {
        const QFontMetricsF metrics(captionFont(preferred, true));
        const qreal needed = metrics.horizontalAdvance(subject.model);
        if (needed > room) {
            // Text width grows nearly in proportion to font size, so one measurement at the
            // preferred size is enough to work out the size that fits.
            size = preferred * room / needed;
            // A name up to 1.25 times too wide is just set smaller. At 1.5 times the size would
            // drop to 0.67 of the preferred one, so the name is split if it has a space, and each
            // line may then grow back to at most 0.92.
            if (size < preferred * 0.8 && subject.model.contains(u' ')) {
                lines = linesFor(subject.model);
                qreal widest = 0;
                for (const QString& line : lines)
                    widest = std::max(widest, metrics.horizontalAdvance(line));
                size = std::min(preferred * 0.92, preferred * room / widest);
            }
        }
    }
    const QFont modelFont = captionFont(size, true);
    const QFont yearFont = captionFont(height * 0.085, false);
    const QFontMetricsF modelMetrics(modelFont);
    const QFontMetricsF yearMetrics(yearFont);

    qreal textWidth = yearMetrics.horizontalAdvance(subject.year);
    for (const QString& line : lines)
        textWidth = std::max(textWidth, modelMetrics.horizontalAdvance(line));
    const qreal padding = height * 0.035;
    const qreal textHeight = lines.size() * modelMetrics.height() + yearMetrics.height() * 1.05;
    const QRectF board(area.center().x() - textWidth / 2 - padding * 1.6,
                       area.top() + height * 0.04, textWidth + padding * 3.2,
                       textHeight + padding * 1.6);

    static const std::array<QColor, 5> boards = {{QColor(22, 24, 30), QColor(46, 18, 22),
                                                  QColor(18, 36, 30), QColor(30, 30, 32),
                                                  QColor(16, 26, 48)}};
    // This draw comes from the generator that compose goes on using for the car, so it is part of
    // that picture's sequence.
    const QColor boardColour =
        boards[static_cast<std::size_t>(random.below(static_cast<int>(boards.size())))];
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(board.translated(height * 0.006, height * 0.01), height * 0.01,
                      height * 0.01);
    QLinearGradient lit(board.topLeft(), board.bottomLeft());
    lit.setColorAt(0.0, surfaces::shade(boardColour, 1.35));
    lit.setColorAt(1.0, surfaces::shade(boardColour, 0.8));
    p.setBrush(lit);
    p.drawRoundedRect(board, height * 0.01, height * 0.01);
    const QColor gold(214, 182, 110);
    p.setPen(QPen(gold, std::max(1.5, height * 0.0035)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(
        board.adjusted(padding * 0.35, padding * 0.35, -padding * 0.35, -padding * 0.35),
        height * 0.006, height * 0.006);

    // The same line heights made up textHeight, so the model lines and the year fill the board
    // with equal padding above and below, apart from the small extra allowed for the year.
    qreal y = board.top() + padding * 0.8;
    p.setPen(QColor(246, 240, 226));
    p.setFont(modelFont);
    for (const QString& line : lines) {
        p.drawText(QRectF(board.left(), y, board.width(), modelMetrics.height()), Qt::AlignCenter,
                   line);
        y += modelMetrics.height();
    }
    p.setPen(gold);
    p.setFont(yearFont);
    p.drawText(QRectF(board.left(), y, board.width(), yearMetrics.height()), Qt::AlignCenter,
               subject.year);
    return board.bottom();
}

} // namespace

std::vector<ExhibitPhotographs::Subject> ExhibitPhotographs::fromCatalog(QStringList& problems)
{
    const QString modelLabel = QStringLiteral("Модель: ");
    const QString yearLabel = QStringLiteral("Год выпуска: ");
    const QString bodyLabel = QStringLiteral("Тип кузова: ");
    std::vector<Subject> subjects;
    QSet<QString> seen;
    for (const catalog::Entry& entry : catalog::entries()) {
        for (const auto& row : entry.rows) {
            if (!row)
                continue;
            Subject subject;
            QString photograph = QString::fromUtf8(row->photograph.data(),
                                                   static_cast<qsizetype>(row->photograph.size()));
            // Separators are unified before the path serves as duplicate key, seed and output
            // name, so both spellings of one path count as the same photograph.
            photograph.replace(u'\\', u'/');
            subject.relativePath = QStringLiteral("exhibition/") + photograph;
            subject.model = after(row->modelLine, modelLabel);
            subject.year = after(row->yearLine, yearLabel);
            const auto style = CarDesign::styleNamed(after(row->bodyTypeLine, bodyLabel));
            if (subject.model.isEmpty() || subject.year.isEmpty() || !style) {
                problems << QStringLiteral("cannot read the exhibit row for %1").arg(photograph);
                continue;
            }
            subject.style = *style;
            // The first readable row for a photograph wins and later ones are dropped without a
            // report. An unreadable row has not claimed its path, so a later good row can still
            // supply it.
            if (seen.contains(subject.relativePath))
                continue;
            seen.insert(subject.relativePath);
            subject.order = static_cast<int>(subjects.size());
            subjects.push_back(subject);
        }
    }
    return subjects;
}

QImage ExhibitPhotographs::compose(const Subject& subject)
{
    const QSize size = sizeOf(subject);
    const std::uint64_t seed = seedOf(subject);
    StableRandom random(seed);
    HallBackdrop::Style hall = HallBackdrop::variant(random.next());
    // The variant leaves the barrier off, so it is decided here, for about one picture in three.
    hall.barrier = random.below(3) == 0;
    PhotoStage stage(HallBackdrop::paint(size, hall));

    qreal signBottom = 0;
    {
        // The painter lives in its own block so that it has finished with the canvas before the
        // stage works on it again.
        QPainter p(&stage.canvas());
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        signBottom = paintSign(p, QRectF(QPointF(0, 0), size), subject, random);
    }

    const CarDesign design = CarDesign::typical(subject.style, subject.year.toInt(), random.next());
    const CarPainter car(design);
    const qreal groundY = size.height() * random.between(0.84, 0.88);
    qreal share = 0.85;
    if (subject.style == BodyStyle::Micro)
        share = 0.44;
    else if (subject.style == BodyStyle::Runabout)
        share = 0.66;
    // Keep the roof clear of the sign.
    const qreal room = groundY - signBottom - size.height() * 0.04;
    // The car takes its share of the width unless it would then be too tall. With 520 pixels of
    // room and a car 2.25 times as long as high, the limit is 1170, which beats 0.85 of a 1500
    // pixel width, or 1275.
    const qreal pixelLength = std::min(size.width() * share, room * car.length() / car.height());
    const qreal centreX = size.width() * (0.5 + random.between(-0.04, 0.04));
    const bool facingRight = random.below(3) != 0;

    QImage layer = stage.newLayer();
    PhotoStage::Placement placement;
    {
        QPainter p(&layer);
        placement.footprint = car.paint(p, centreX, groundY, pixelLength, facingRight);
    }
    placement.groundY = groundY;
    placement.reflection = 0.18 + 0.25 * hall.floorShine;
    placement.reflectionDepth = size.height() - groundY;
    placement.reflectionBlur = static_cast<int>(size.height() / 300);
    stage.place(layer, placement);
    stage.vignette(0.35);
    return stage.picture();
}

JpegWriter::Settings ExhibitPhotographs::encoding(const Subject& subject)
{
    JpegWriter::Settings settings;
    settings.quality = kQuality;
    // Orders 3, 9, 15 and so on are progressive, one file in six.
    settings.progressive = subject.order % 6 == 3;
    return settings;
}

bool ExhibitPhotographs::writeAll(OutputDirectory& output)
{
    QTextStream err(stderr);
    QStringList problems;
    const std::vector<Subject> subjects = fromCatalog(problems);
    for (const QString& problem : problems)
        err << problem << "\n";
    // Unreadable rows make the result false, but the readable exhibits are still written.
    bool ok = problems.isEmpty();
    for (const Subject& subject : subjects) {
        const QImage picture = compose(subject);
        JpegWriter::Settings settings = encoding(subject);
        QString error;
        QByteArray bytes = JpegWriter::encode(picture, settings, &error);
        // Empty bytes mean that encoding failed, which ends the loop at once and is reported
        // below.
        while (!bytes.isEmpty() && bytes.size() > kSizeLimit && settings.quality > kLowestQuality) {
            settings.quality -= 3;
            bytes = JpegWriter::encode(picture, settings, &error);
        }
        if (bytes.isEmpty()) {
            err << "cannot encode " << subject.relativePath << ": " << error << "\n";
            ok = false;
            continue;
        }
        // The write stands on the left of the && so that it still runs after an earlier failure.
        ok = output.write(subject.relativePath, bytes) && ok;
    }
    return ok;
}
