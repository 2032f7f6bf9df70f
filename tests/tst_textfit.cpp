#include "catalog/catalog.h"
#include "controls/captionbutton.h"
#include "controls/fontfit.h"
#include "controls/textlabel.h"
#include "project1/exhibition.h"
#include "support/testmain.h"
#include "support/utf8.h"
#include "support/windowinspection.h"
#include "windowframe/windowframe.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <QTest>

#include <memory>

namespace {

// The right and bottom edges of every window's client area as laid out.
constexpr int kLayoutWidth = 500;
constexpr int kLayoutHeight = 480;

// A desktop font setting: the face and point size the desktop hands to every program.
struct DesktopFont {
    QString family;
    int points;
};

QFont fontOf(const DesktopFont& setting)
{
    QFont font(setting.family);
    font.setPointSize(setting.points);
    return font;
}

bool installed(const QString& family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// Where the two pictures differ.
QRect differenceOf(const QImage& with, const QImage& without)
{
    QRect ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Where the button's caption leaves ink as the button draws itself: the button with its caption
// against the same button without one.
QRect captionInk(QPushButton* button)
{
    const QString caption = button->text();
    const QImage with = button->grab().toImage();
    button->QAbstractButton::setText(QString());
    const QImage without = button->grab().toImage();
    button->QAbstractButton::setText(caption);
    return differenceOf(with, without);
}

// Where the caption would leave ink if the button drew it in `font`.
QRect captionInkIn(QPushButton* button, const QFont& font)
{
    auto draw = [&](const QString& caption) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.fontMetrics = QFontMetrics(font);
        option.text = caption;
        QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setFont(font);
        button->style()->drawControl(QStyle::CE_PushButton, &option, &painter, button);
        return image;
    };
    return differenceOf(draw(button->text()), draw(QString()));
}

QRect contentsRect(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

// Where a line of text leaves ink when drawn in `font` with the pen at x = 0, unclipped.
QRect lineInk(const QFont& font, const QString& line)
{
    const QFontMetrics metrics(font);
    const int margin = 2 * metrics.height();
    QImage canvas(metrics.horizontalAdvance(line) + 2 * margin, 2 * metrics.height(),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QImage blank = canvas;
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.drawText(QPoint(margin, metrics.ascent()), line);
    painter.end();
    return differenceOf(canvas, blank).translated(-margin, 0);
}

// How far right of its left edge the label's text leaves ink when drawn in `font`, unclipped:
// the widest of its lines.
int inkExtent(const TextLabel* label, const QFont& font)
{
    int extent = 0;
    for (QString line : label->text().split(u'\n')) {
        line.remove(u'\r');
        extent = std::max(extent, lineInk(font, line).right() + 1);
    }
    return extent;
}

// The font the control has when nothing is fitted: the default font, or for a label with a
// font pixel height the default face at that height.
QFont defaultFontOf(QWidget* control)
{
    QFont font = QApplication::font(control);
    if (auto* label = qobject_cast<TextLabel*>(control); label && label->fontPixelHeight() > 0)
        font.setPixelSize(label->fontPixelHeight());
    return font;
}

// Why the showing text of the control is cut, or nothing when it is whole.
QString whyCut(QWidget* control)
{
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        const QRect room = contentsRect(button);
        const QRect ink = captionInk(button);
        // A caption clipped by the style shows less ink than the whole caption leaves; by a
        // pixel it may also differ where its glyphs fall between pixels, but then it does not
        // run into the edge of its room.
        const int whole = lineInk(button->font(), button->text()).width();
        const bool touchesEdge = ink.left() <= room.left() || ink.right() >= room.right();
        const bool clipped = ink.width() < whole - 1 || (touchesEdge && ink.width() < whole);
        if (!ink.isEmpty() && room.contains(ink) && !clipped)
            return {};
        return QStringLiteral("caption ink %1,%2 %3x%4 (whole %9 wide) in room %5,%6 %7x%8")
            .arg(ink.x())
            .arg(ink.y())
            .arg(ink.width())
            .arg(ink.height())
            .arg(room.x())
            .arg(room.y())
            .arg(room.width())
            .arg(room.height())
            .arg(whole);
    }
    auto* label = static_cast<TextLabel*>(control);
    const int ink = inkExtent(label, label->font());
    const int right = label->x() + ink;
    const int bottom = label->geometry().bottom() + 1;
    if (ink <= label->width() && right <= kLayoutWidth && bottom <= kLayoutHeight)
        return {};
    return QStringLiteral("glyphs end at x = %1 (label %2 wide), bottom at y = %3")
        .arg(right)
        .arg(label->width())
        .arg(bottom);
}

// Whether the text would be whole, with a pixel or two to spare, in the control's default font.
bool clearlyFitsByDefault(QWidget* control)
{
    constexpr int spare = 2;
    if (auto* button = qobject_cast<QPushButton*>(control))
        return contentsRect(button)
            .adjusted(spare, 0, -spare, 0)
            .contains(captionInkIn(button, defaultFontOf(button)));
    auto* label = static_cast<TextLabel*>(control);
    return label->x() + inkExtent(label, defaultFontOf(label)) + spare <= kLayoutWidth;
}

// The window's push buttons and text labels that show a text now.
QList<QWidget*> showingTexts(QWidget* window)
{
    QList<QWidget*> controls;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isVisible())
            controls << button;
    for (TextLabel* label : window->findChildren<TextLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            controls << label;
    return controls;
}

QString textOf(QWidget* control)
{
    if (auto* button = qobject_cast<QPushButton*>(control))
        return button->text();
    return static_cast<TextLabel*>(control)->text();
}

// What is wrong with the window's showing texts, one line each: "Window when: Control "text": why".
using Check = std::function<QString(QWidget*)>;

QStringList problemsOf(QWidget* window, const QString& when, const Check& check)
{
    QStringList problems;
    for (QWidget* control : showingTexts(window))
        if (const QString why = check(control); !why.isEmpty())
            problems << QStringLiteral("%1 %2: %3 \"%4\": %5")
                            .arg(window->metaObject()->className(), when, control->objectName(),
                                 textOf(control), why);
    return problems;
}

// Shows every window in turn as a visitor meets it, chooses every brand, and checks every
// showing text on the way.
QStringList problemsOfEveryView(const ExhibitionWindows& windows, const Check& check)
{
    QStringList problems;
    for (QWidget* window : windows.windows()) {
        windowframe::showAsLeft(window);
        problems << problemsOf(window, QStringLiteral("opened"), check);
    }
    for (const catalog::Entry& entry : catalog::entries()) {
        QWidget* window = windowByClass(windows, text(entry.windowClass));
        auto* button = window->findChild<QPushButton*>(text(entry.button));
        button->click();
        problems << problemsOf(window, QStringLiteral("after \"%1\"").arg(button->text()), check);
    }
    for (QWidget* window : windows.windows())
        window->hide();
    return problems;
}

// A text that fits in the default font keeps that font exactly; one that does not keeps at
// least the face.
QString whyFontChanged(QWidget* control)
{
    const QFont expected = defaultFontOf(control);
    if (clearlyFitsByDefault(control)) {
        if (control->font() == expected)
            return {};
        return QStringLiteral("fits, yet drawn in %1 instead of %2")
            .arg(control->font().toString(), expected.toString());
    }
    if (QFontInfo(control->font()).family() == QFontInfo(expected).family())
        return {};
    return QStringLiteral("face %1 instead of %2")
        .arg(QFontInfo(control->font()).family(), QFontInfo(expected).family());
}

// Fails naming every cut text (a failure message alone would be shortened).
void verifyNone(const QStringList& problems)
{
    for (const QString& problem : problems)
        qInfo().noquote() << problem;
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 texts").arg(problems.size())));
}

// Desktop font settings people have, and two that test the edges: a face so wide that many
// texts must shrink, and a narrow one in which nearly everything fits as it is.
void addDesktopFonts()
{
    QTest::addColumn<DesktopFont>("desktopFont");
    QTest::newRow("plain X server: DejaVu Sans 9") << DesktopFont{"DejaVu Sans", 9};
    QTest::newRow("GNOME: Cantarell 11") << DesktopFont{"Cantarell", 11};
    QTest::newRow("KDE Plasma: Noto Sans 10") << DesktopFont{"Noto Sans", 10};
    QTest::newRow("wide: DejaVu Sans Mono 14") << DesktopFont{"DejaVu Sans Mono", 14};
    QTest::newRow("narrow: DejaVu Sans Condensed 7") << DesktopFont{"DejaVu Sans Condensed", 7};
}

// Changes of the desktop font while the program runs.
void addDesktopFontChanges()
{
    QTest::addColumn<DesktopFont>("atStart");
    QTest::addColumn<DesktopFont>("changedTo");
    QTest::newRow("narrow to GNOME")
        << DesktopFont{"DejaVu Sans Condensed", 7} << DesktopFont{"Cantarell", 11};
    QTest::newRow("GNOME to KDE Plasma")
        << DesktopFont{"Cantarell", 11} << DesktopFont{"Noto Sans", 10};
    QTest::newRow("larger size, same face")
        << DesktopFont{"DejaVu Sans", 9} << DesktopFont{"DejaVu Sans", 12};
    QTest::newRow("smaller size, same face")
        << DesktopFont{"DejaVu Sans Mono", 14} << DesktopFont{"DejaVu Sans Mono", 8};
    QTest::newRow("wide to narrow")
        << DesktopFont{"DejaVu Sans Mono", 14} << DesktopFont{"DejaVu Sans Condensed", 7};
}

// The desktop hands the program a new font; the widgets hear of it through the event loop.
void changeDesktopFont(const DesktopFont& setting)
{
    QApplication::setFont(fontOf(setting));
    QCoreApplication::processEvents();
}

// Every push button and text label of the windows, shown or not, with its text, its font and
// where it lies: one line each, window by window in creation order.
QStringList textsOf(const ExhibitionWindows& windows)
{
    QStringList lines;
    for (QWidget* window : windows.windows()) {
        windowframe::showAsLeft(window);
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (!qobject_cast<QPushButton*>(control) && !qobject_cast<TextLabel*>(control))
                continue;
            const QRect place = control->geometry();
            lines << QStringLiteral("%1 %2 \"%3\"%4: %5 at %6,%7 %8x%9")
                         .arg(window->metaObject()->className(), control->objectName(),
                              textOf(control),
                              control->isVisible() ? QString() : QStringLiteral(" (hidden)"),
                              control->font().toString())
                         .arg(place.x())
                         .arg(place.y())
                         .arg(place.width())
                         .arg(place.height());
        }
        window->hide();
    }
    return lines;
}

// What a fit leaves: the font as asked, a smaller size of its face, or the smallest size.
enum class Outcome { Kept, Smaller, Smallest };

} // namespace

Q_DECLARE_METATYPE(DesktopFont)
Q_DECLARE_METATYPE(Outcome)

class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void noTextIsCut_data();
    void noTextIsCut();
    void textsThatFitKeepTheDefaultFont_data();
    void textsThatFitKeepTheDefaultFont();
    void desktopFontChangeRefits_data();
    void desktopFontChangeRefits();
    void fontChangeShowsWhatAFreshStartShows_data();
    void fontChangeShowsWhatAFreshStartShows();
    void sizeChoice_data();
    void sizeChoice();
    void labelFit_data();
    void labelFit();
    void captionFit_data();
    void captionFit();

private:
    QFont startFont_;
};

void TextFitTest::initTestCase()
{
    startFont_ = QApplication::font();
    // The photographs of every brand, at the paths the catalog gives relative to this folder.
    QVERIFY(QDir::setCurrent(QStringLiteral(EXHIBITION_DIR)));
}

void TextFitTest::cleanup()
{
    QApplication::setFont(startFont_);
}

void TextFitTest::noTextIsCut_data()
{
    addDesktopFonts();
}

void TextFitTest::noTextIsCut()
{
    QFETCH(DesktopFont, desktopFont);
    if (!installed(desktopFont.family))
        QSKIP(qPrintable(desktopFont.family + " is not installed"));
    QApplication::setFont(fontOf(desktopFont));

    ExhibitionWindows windows;
    verifyNone(problemsOfEveryView(windows, whyCut));
}

void TextFitTest::textsThatFitKeepTheDefaultFont_data()
{
    addDesktopFonts();
}

void TextFitTest::textsThatFitKeepTheDefaultFont()
{
    QFETCH(DesktopFont, desktopFont);
    if (!installed(desktopFont.family))
        QSKIP(qPrintable(desktopFont.family + " is not installed"));
    QApplication::setFont(fontOf(desktopFont));

    ExhibitionWindows windows;
    verifyNone(problemsOfEveryView(windows, whyFontChanged));
}

void TextFitTest::desktopFontChangeRefits_data()
{
    addDesktopFontChanges();
}

void TextFitTest::desktopFontChangeRefits()
{
    QFETCH(DesktopFont, atStart);
    QFETCH(DesktopFont, changedTo);
    for (const DesktopFont& setting : {atStart, changedTo})
        if (!installed(setting.family))
            QSKIP(qPrintable(setting.family + " is not installed"));
    QApplication::setFont(fontOf(atStart));
    ExhibitionWindows windows;
    problemsOfEveryView(windows, whyCut);

    // The rows now show the last brand of each window, the titles are hidden.
    changeDesktopFont(changedTo);
    QStringList problems;
    for (QWidget* window : windows.windows()) {
        windowframe::showAsLeft(window);
        for (const Check& check : {Check(whyCut), Check(whyFontChanged)})
            problems << problemsOf(window, QStringLiteral("after the font change"), check);
        window->hide();
    }
    verifyNone(problems);
}

void TextFitTest::fontChangeShowsWhatAFreshStartShows_data()
{
    addDesktopFontChanges();
}

void TextFitTest::fontChangeShowsWhatAFreshStartShows()
{
    QFETCH(DesktopFont, atStart);
    QFETCH(DesktopFont, changedTo);
    for (const DesktopFont& setting : {atStart, changedTo})
        if (!installed(setting.family))
            QSKIP(qPrintable(setting.family + " is not installed"));
    QStringList changed;
    {
        QApplication::setFont(fontOf(atStart));
        ExhibitionWindows windows;
        problemsOfEveryView(windows, whyCut);
        // The visitor is back at the main window when the desktop's font changes.
        windowframe::showAsLeft(windows.windows().front());
        changeDesktopFont(changedTo);
        changed = textsOf(windows);
    }
    QStringList fresh;
    {
        ExhibitionWindows windows;
        problemsOfEveryView(windows, whyCut);
        fresh = textsOf(windows);
    }

    QCOMPARE(changed.size(), fresh.size());
    QStringList problems;
    for (qsizetype i = 0; i < fresh.size(); ++i)
        if (changed[i] != fresh[i])
            problems << QStringLiteral("after the change %1, at a fresh start %2")
                            .arg(changed[i], fresh[i]);
    verifyNone(problems);
}

void TextFitTest::sizeChoice_data()
{
    QTest::addColumn<int>("asked");
    // The largest pixel size at which the text fits its room, 0 when none does.
    QTest::addColumn<int>("largestThatFits");
    // 0 when the font is left as asked.
    QTest::addColumn<int>("chosen");
    QTest::newRow("fits as asked") << 12 << 12 << 0;
    QTest::newRow("fits with room to spare") << 12 << 30 << 0;
    QTest::newRow("one size smaller fits") << 12 << 11 << 11;
    QTest::newRow("a heading much smaller") << 40 << 27 << 27;
    QTest::newRow("fits at the smallest size") << 12 << 7 << 7;
    QTest::newRow("fits at no size") << 12 << 0 << 7;
    QTest::newRow("fits only below the smallest size") << 12 << 6 << 7;
    QTest::newRow("one above the smallest, fits at no size") << 8 << 0 << 7;
    QTest::newRow("asked at the smallest size, fits at no size") << 7 << 0 << 0;
    QTest::newRow("asked below the smallest size, fits at no size") << 6 << 0 << 0;
}

void TextFitTest::sizeChoice()
{
    QFETCH(int, asked);
    QFETCH(int, largestThatFits);
    QFETCH(int, chosen);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(asked);

    const auto fits = [&](const QFont& candidate) {
        return QFontInfo(candidate).pixelSize() <= largestThatFits;
    };
    QCOMPARE(fontfit::smallerPixelSize(font, fits).value_or(0), chosen);
}

void TextFitTest::labelFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontPixelHeight");
    QTest::addColumn<Outcome>("outcome");
    const QString longLine = QStringLiteral("Модель: BMW DIXI DA3 Wartburg и ещё немного");
    QTest::newRow("short line, default font") << "Год выпуска: 1934" << 0 << Outcome::Kept;
    QTest::newRow("short line, 40 px") << "СССР" << 40 << Outcome::Kept;
    QTest::newRow("long line, default font") << longLine << 0 << Outcome::Smaller;
    QTest::newRow("long line, 40 px") << longLine << 40 << Outcome::Smaller;
    QTest::newRow("only the second line is long")
        << "Автомобили\r\n" + longLine << 40 << Outcome::Smaller;
    QTest::newRow("too long at any size") << longLine.repeated(8) << 0 << Outcome::Smallest;
    QTest::newRow("too long at any size, asked below the smallest size")
        << longLine.repeated(8) << fontfit::smallestPixelSize - 1 << Outcome::Kept;
}

void TextFitTest::labelFit()
{
    QFETCH(QString, text);
    QFETCH(int, fontPixelHeight);
    QFETCH(Outcome, outcome);
    QApplication::setFont(fontOf({"DejaVu Sans", 9}));

    QWidget window;
    window.resize(kLayoutWidth, kLayoutHeight);
    auto* label = new TextLabel(&window);
    label->move(250, 100);
    label->setRightBoundary(kLayoutWidth);
    if (fontPixelHeight > 0)
        label->setFontPixelHeight(fontPixelHeight);
    const QFont asked = defaultFontOf(label);
    label->setText(text);
    // Making the window narrower changes nothing: the room is the layout's.
    window.resize(320, 200);

    const int lines = int(text.count(u'\n')) + 1;
    QCOMPARE(label->height() < (lines + 1) * QFontMetrics(label->font()).lineSpacing(), true);
    switch (outcome) {
    case Outcome::Kept:
        QCOMPARE(label->font(), asked);
        break;
    case Outcome::Smaller:
        QCOMPARE(QFontInfo(label->font()).family(), QFontInfo(asked).family());
        QVERIFY(QFontInfo(label->font()).pixelSize() < QFontInfo(asked).pixelSize());
        QVERIFY(label->font().pixelSize() > fontfit::smallestPixelSize);
        QVERIFY2(whyCut(label).isEmpty(), qPrintable(whyCut(label)));
        break;
    case Outcome::Smallest:
        QCOMPARE(label->font().pixelSize(), fontfit::smallestPixelSize);
        break;
    }

    // Another text that fits gives the font back exactly as it was asked for.
    label->setText(QStringLiteral("США"));
    QCOMPARE(label->font(), asked);
    QCOMPARE(label->size(), label->sizeHint());
}

void TextFitTest::captionFit_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("fits") << "На главную" << 105 << Outcome::Kept;
    QTest::newRow("too wide") << "ИТАЛИЯ и ВЕЛИКОБРИТАНИЯ" << 150 << Outcome::Smaller;
    QTest::newRow("a trailing space counts") << "Mercedes-Benz " << 86 << Outcome::Smaller;
    QTest::newRow("too wide at any size")
        << QStringLiteral("ИТАЛИЯ и ВЕЛИКОБРИТАНИЯ").repeated(4) << 105 << Outcome::Smallest;
}

void TextFitTest::captionFit()
{
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(Outcome, outcome);
    QApplication::setFont(fontOf({"DejaVu Sans", 9}));

    QWidget window;
    auto* button = new CaptionButton(&window);
    button->setGeometry(10, 10, 180, 25);
    button->setText(caption);
    const QFont asked = QApplication::font(button);
    // The room shrinks with the button.
    button->resize(width, 25);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    switch (outcome) {
    case Outcome::Kept:
        QCOMPARE(button->font(), asked);
        break;
    case Outcome::Smaller:
        QCOMPARE(QFontInfo(button->font()).family(), QFontInfo(asked).family());
        QVERIFY(button->font().pixelSize() > fontfit::smallestPixelSize);
        QVERIFY2(whyCut(button).isEmpty(), qPrintable(whyCut(button)));
        break;
    case Outcome::Smallest:
        QCOMPARE(button->font().pixelSize(), fontfit::smallestPixelSize);
        break;
    }

    // Room enough again: the font the button had before.
    button->resize(4 * kLayoutWidth, 25);
    QCOMPARE(button->font(), asked);
}

EXHIBITION_TEST_MAIN(TextFitTest)
#include "tst_textfit.moc"
