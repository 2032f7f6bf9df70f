/*
 * Checks how the controls of the exhibition's category windows and of the motorcycle window are
 * placed, filled, stacked and focused. Five tests draw on one table of category windows, which
 * holds only what differs between them, while brand button names and captions come from lookup
 * tables shared with other code. The motorcycle window has its own table with a row per control.
 * Geometry and text are read from the widgets directly; overlap is judged by giving picture boxes
 * solid colours, showing the window and reading pixels from a grab. Each test and each table row
 * runs on a newly made set of windows, so a test may swap pictures, hide or move controls without
 * putting them back.
 */
#include "catalog/catalog.h"
#include "controls/textlabel.h"
#include "pictures/picturebox.h"
#include "project1/exhibition.h"
#include "unit1/unit1.h"
#include "unit2/unit2.h"
#include "unit3/unit3.h"
#include "unit4/unit4.h"
#include "unit5/unit5.h"
#include "unit6/unit6.h"
#include "unit7/unit7.h"
#include "windowframe/windowframe.h"

#include "support/exhibitiontable.h"
#include "support/testmain.h"
#include "support/utf8.h"
#include "support/windowinspection.h"

#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const QSize kIntroBox(485, 328);
// Size of the photographs that most boxes here are expected to hold. The tests that paint solid
// colours reuse it so that the drawn rectangle comes out as it does for a real photograph.
const QSize kExhibitPhotograph(700, 365);

// The default font, or with a pixel height the default face at that height.
QFont requestedFont(int pixelHeight)
{
    QFont font;
    // Zero means that no height was requested, the same convention as the fontPixelHeight column
    // and the pixels argument of checkLabel.
    if (pixelHeight > 0)
        font.setPixelSize(pixelHeight);
    return font;
}

// The brand buttons of a window as the catalog gives them, left to right.
QStringList brandButtonsOf(const QString& className)
{
    QStringList buttons;
    // The catalog's own order is kept, because the stacking and tab order tests compare sequences
    // and not just sets. A class without an entry gives an empty list.
    for (const catalog::Entry& entry : catalog::entries())
        if (text(entry.windowClass) == className)
            buttons << text(entry.button);
    return buttons;
}

// Both ends are included: numbered("Image", 1, 4) gives Image1 to Image4. A first above last gives
// an empty list.
QStringList numbered(const QString& prefix, int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << prefix + QString::number(n);
    return names;
}

// RGB32 has no alpha, so the colour comes back from a grab unblended and can be compared exactly.
Picture solid(QSize size, QColor colour)
{
    Picture picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// What the window shows in `area`, in its own coordinates.
QImage grabOf(QWidget* window, const QRect& area)
{
    // grab renders the window together with its child widgets, so what lies on top in the stacking
    // order is what ends up in the image.
    return window->grab(area).toImage();
}

// Stops at the first pixel that differs. An image without pixels passes, so callers must make sure
// that the area isn't empty.
bool allOf(const QImage& image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != colour)
                return false;
    return true;
}

} // namespace

// QTest runs each private slot as a test and takes its rows from the slot of the same name ending
// in _data. Helpers therefore stay out of the slots section, or they would be run as tests too.
class CategoryWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before, and cleanup after, every test function and every data row, also
    // when the row has failed.
    void init();
    void cleanup();

    void categoryWindowControls_data() { addCategoryWindows(); }
    void categoryWindowControls();
    void categoryWindowStacking_data() { addCategoryWindows(); }
    void categoryWindowStacking();
    void categoryWindowTabOrder_data() { addCategoryWindows(); }
    void categoryWindowTabOrder();
    void italianTitleHasTwoLines();

    void motorcycleControls_data();
    void motorcycleControls();
    void motorcycleStackingAndFocus();
    void motorcycleCountryUsesLatinLetters();

    void introCoversTheRowBoxes_data() { addCategoryWindows(); }
    void introCoversTheRowBoxes();
    void titleIsPaintedOverTheIntro_data() { addCategoryWindows(); }
    void titleIsPaintedOverTheIntro();
    void lowerMotorcyclePhotographOverlapsTheUpper();

private:
    // Feeds five tests. Each of them fetches only the columns it needs, so a new column doesn't
    // disturb the others.
    static void addCategoryWindows();
    QWidget* window(const QString& className) const;

    // Set from init to cleanup and null outside that span.
    std::unique_ptr<ExhibitionWindows> windows_;
};

void CategoryWindowsTest::init()
{
    windows_ = std::make_unique<ExhibitionWindows>();
}

void CategoryWindowsTest::cleanup()
{
    windows_.reset();
}

// Dereferences windows_, so it may only be called while a test is running, between init and
// cleanup.
QWidget* CategoryWindowsTest::window(const QString& className) const
{
    return windowByClass(*windows_, className);
}

// One row per category window: what the five windows share is checked in the tests, what sets
// them apart is here.
void CategoryWindowsTest::addCategoryWindows()
{
    // The values of each row below must follow the order and the types of these columns, since
    // QTest matches them by position.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("image2");
    QTest::addColumn<QRect>("image3");
    QTest::addColumn<QRect>("image4");
    QTest::addColumn<int>("introTop");
    QTest::addColumn<QSize>("introPicture");
    QTest::addColumn<QSize>("introDrawn");
    QTest::addColumn<QPoint>("titlePos");
    QTest::addColumn<QString>("title");

    // Where Image3 (second row), Image2 (third row) and Image4 lie in most windows.
    const QRect rowTwo(112, 184, 180, 90), rowThree(112, 272, 178, 90);
    // Rows lie 88 pixels apart but the boxes are 90 high, so neighbours share two pixel rows:
    // rowTwo covers 184 to 273 and rowThree starts at 272.
    const QRect rowFour(112, 360, 178, 90);

    // "Mercedes-Benz " and "Jaguar " keep the space after the name.
    QTest::newRow("TFormGER") << "TFormGER" << rowThree << rowTwo << rowFour << 144
                              << kExhibitPhotograph << QSize(485, 252) << QPoint(40, 81)
                              << "Автомобили Германии";
    // Here Image2 is the second row and Image3 the third.
    QTest::newRow("TFormITUK") << "TFormITUK" << QRect(111, 184, 178, 90)
                               << QRect(112, 272, 180, 90) << rowFour << 200 << kExhibitPhotograph
                               << QSize(485, 252) << QPoint(8, 88)
                               << "             Автомобили \r\nИталии и Великобритании";
    QTest::newRow("TFormFRA") << "TFormFRA" << rowThree << rowTwo << rowFour << 144
                              << kExhibitPhotograph << QSize(485, 252) << QPoint(56, 80)
                              << "Автомобили Франции";
    QTest::newRow("TFormUSA") << "TFormUSA" << rowThree << rowTwo << QRect(111, 360, 178, 90) << 144
                              << kExhibitPhotograph << QSize(485, 252) << QPoint(88, 81)
                              << "Автомобили США";
    // The intro picture has other proportions here. Fitted to the box's width of 485 it is 347 *
    // 485 / 550 = 305.99 high, cut to 305, where the 700 by 365 photographs give 252.
    QTest::newRow("TFormUSSA") << "TFormUSSA" << rowThree << rowTwo << rowFour << 144
                               << QSize(550, 347) << QSize(485, 305) << QPoint(88, 81)
                               << "Автомобили СССР";
}

void CategoryWindowsTest::categoryWindowControls()
{
    QFETCH(QString, className);
    const QStringList brandButtons = brandButtonsOf(className);
    QFETCH(QRect, image2);
    QFETCH(QRect, image3);
    QFETCH(QRect, image4);
    QFETCH(int, introTop);
    QFETCH(QSize, introPicture);
    QFETCH(QSize, introDrawn);
    QFETCH(QPoint, titlePos);
    QFETCH(QString, title);

    QWidget* form = window(className);
    QVERIFY(form);

    // No control more, none less (France has no Button2 and no Button4).
    QStringList expected = QStringList{"Label1"} + brandButtons + numbered("Image", 1, 4) +
                           numbered("Label", 2, 13) + QStringList{"Button5", "Image5", "Label15"};
    QStringList present = stackingOrder(form);
    // Only the set of names matters here, so both lists are sorted the same way; the order itself
    // is checked in categoryWindowStacking.
    expected.sort();
    present.sort();
    QCOMPARE(present, expected);

    // These lookups give null when the name is missing, belongs to another type or sits deeper
    // than a direct child, so each result is verified before use.
    auto label = [form](const QString& name) {
        return form->findChild<TextLabel*>(name, Qt::FindDirectChildrenOnly);
    };
    auto picture = [form](const QString& name) {
        return form->findChild<PictureBox*>(name, Qt::FindDirectChildrenOnly);
    };
    auto button = [form](const QString& name) {
        return form->findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
    };
    // A text label keeps its left and top and is as large as its text.
    auto checkLabel = [&](const QString& name, QPoint pos, const QString& text, int pixels) {
        // A failing QVERIFY2 or QCOMPARE returns from this lambda only, not from the test around
        // it. Callers that go on to further checks ask currentTestFailed afterwards.
        TextLabel* l = label(name);
        QVERIFY2(l, qPrintable(name));
        QCOMPARE(l->pos(), pos);
        QCOMPARE(l->text(), text);
        QCOMPARE(l->fontPixelHeight(), pixels);
        QVERIFY(drawsInOrFittedFrom(l, requestedFont(pixels)));
        // The size is compared with the label's own hint and not with fixed numbers, because the
        // extent of a text depends on the fonts installed.
        QCOMPARE(l->size(), l->sizeHint());
    };

    checkLabel("Label1", {128, 8}, "ЭКСПОНАТЫ", 40);
    if (QTest::currentTestFailed())
        return;

    for (const QString& name : brandButtons) {
        // The string_view passed to find owns nothing, so the bytes need a named variable that
        // outlives the call.
        const QByteArray utf8Name = name.toUtf8();
        const auto* expected = exhibitiontable::find(
            form->metaObject()->className(), std::string_view(utf8Name.data(), utf8Name.size()));
        QVERIFY2(expected, qPrintable(name));
        QPushButton* b = button(name);
        QVERIFY2(b, qPrintable(name));
        // Only the left edge varies between brand buttons; top and size are the same for all of
        // them.
        QCOMPARE(b->geometry(), QRect(expected->left, 64, 105, 25));
        QCOMPARE(b->text(), text(expected->caption));
        QVERIFY(drawsInOrFittedFrom(b, QApplication::font(b)));
    }

    const QList<std::pair<QString, QRect>> rowBoxes{{"Image1", QRect(112, 96, 178, 90)},
                                                    {"Image2", image2},
                                                    {"Image3", image3},
                                                    {"Image4", image4}};
    for (const auto& [name, bounds] : rowBoxes) {
        PictureBox* box = picture(name);
        QVERIFY2(box, qPrintable(name));
        QCOMPARE(box->geometry(), bounds);
        QVERIFY2(box->picture().isNull(), qPrintable(name)); // filled by a brand selection
        // Image4 is the one row box that is disabled, as it is in the motorcycle window.
        QCOMPARE(box->isEnabled(), name != QLatin1String("Image4"));
    }

    // Three lines of text per row box. Each group lies 88 pixels below the one before, in step
    // with the boxes: Label2, Label5, Label8 and Label11 are at 112, 200, 288 and 376.
    const QList<std::pair<QString, QPoint>> lines{
        {"Label2", {316, 112}},  {"Label3", {292, 134}},  {"Label4", {299, 158}},
        {"Label5", {314, 200}},  {"Label6", {290, 222}},  {"Label7", {297, 246}},
        {"Label8", {312, 288}},  {"Label9", {288, 310}},  {"Label10", {295, 334}},
        {"Label11", {316, 376}}, {"Label12", {292, 398}}, {"Label13", {299, 422}}};
    for (const auto& [name, pos] : lines) {
        // The lines start out empty and in the default font, hence the empty text and the height
        // of 0.
        checkLabel(name, pos, QString(), 0);
        if (QTest::currentTestFailed())
            return;
    }

    QPushButton* back = button("Button5");
    QVERIFY(back);
    QCOMPARE(back->geometry(), QRect(416, 8, 75, 25));
    QCOMPARE(back->text(), QStringLiteral("На главную"));

    PictureBox* intro = picture("Image5");
    QVERIFY(intro);
    QCOMPARE(intro->geometry(), QRect(QPoint(8, introTop), kIntroBox));
    // isHidden and not isVisible: this test never shows the window, and a child of an unshown
    // window counts as not visible even if nothing has hidden it.
    QVERIFY(!intro->isHidden());
    QCOMPARE(intro->picture().size(), introPicture);
    // The picture is fitted into the box with its proportions kept, from the top-left corner and
    // with fractions dropped: 365 * 485 / 700 = 252.9 gives 252, so the lower part of the 328 high
    // box stays free.
    QCOMPARE(intro->destination(), QRect(QPoint(0, 0), introDrawn));

    checkLabel("Label15", titlePos, title, 40);
    QVERIFY(!label("Label15")->isHidden());
}

void CategoryWindowsTest::categoryWindowStacking()
{
    QFETCH(QString, className);
    const QStringList brandButtons = brandButtonsOf(className);

    // Labels and pictures in the order they were made, the push buttons above all of them.
    const QStringList expected = QStringList{"Label1"} + numbered("Image", 1, 4) +
                                 numbered("Label", 2, 13) + QStringList{"Image5", "Label15"} +
                                 brandButtons + QStringList{"Button5"};
    // Compared unsorted, so a control made earlier or later than the others, or raised above them,
    // fails here even if the set of controls is right.
    QCOMPARE(stackingOrder(window(className)), expected);
}

void CategoryWindowsTest::categoryWindowTabOrder()
{
    QFETCH(QString, className);
    const QStringList brandButtons = brandButtonsOf(className);

    QWidget* form = window(className);
    // first() needs a list that isn't empty, so every window in the table must have at least one
    // brand in the catalog.
    auto* first = form->findChild<QPushButton*>(brandButtons.first());
    QVERIFY(first);
    // Tab visits the brand buttons left to right, then the way back; nothing else takes focus.
    QCOMPARE(tabOrderFrom(first), brandButtons + QStringList{"Button5"});
}

void CategoryWindowsTest::italianTitleHasTwoLines()
{
    TextLabel* title = FormITUK->Label15;
    const QStringList lines = title->text().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 2);
    // Thirteen spaces push the first line towards the middle; a space ends it.
    QCOMPARE(lines[0], QString(13, u' ') + QStringLiteral("Автомобили "));
    QCOMPARE(lines[1], QStringLiteral("Италии и Великобритании"));

    // Measured with the font the label really uses, so the two checks below hold whatever face the
    // system supplies.
    const QFontMetrics metrics(title->font());
    // Two line heights show that the line break is drawn as one. The width check after it rules
    // out both parts standing side by side, which would take at least the width of the joined
    // text.
    QVERIFY2(title->height() >= 2 * metrics.height(), qPrintable(QString::number(title->height())));
    QVERIFY(title->width() < metrics.horizontalAdvance(lines.join(QString())));
}

void CategoryWindowsTest::motorcycleControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("bounds"); // only the top-left corner of a text label
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontPixelHeight"); // 0: the default font
    QTest::addColumn<QSize>("drawn");         // where a picture box draws its photograph
    QTest::addColumn<bool>("enabled");

    // The rectangle gets an empty size because a label's size follows from its text;
    // motorcycleControls reads only its top-left corner.
    auto label = [](const char* name, QPoint pos, const QString& text, int px = 0) {
        QTest::newRow(name) << name << "TextLabel" << QRect(pos, QSize()) << text << px << QSize()
                            << true;
    };
    auto picture = [](const char* name, QRect bounds, QSize drawn, bool enabled = true) {
        QTest::newRow(name) << name << "PictureBox" << bounds << QString() << 0 << drawn << enabled;
    };

    // In the order they are made.
    label("Label1", {128, 8}, "ЭКСПОНАТЫ", 40);
    // Here the width limits the photograph: 365 * 194 / 700 = 101.2, cut to 101, fits into the
    // height of 106.
    picture("Image1", {16, 64, 194, 106}, {194, 101});
    // Here the height limits it: at full width the photograph would need 101 rows and the box has
    // 98, so the width becomes 700 * 98 / 365 = 187.9, cut to 187. The same holds for Image4.
    picture("Image2", {16, 264, 194, 98}, {187, 98});
    picture("Image3", {16, 160, 194, 106}, {194, 101});
    picture("Image4", {16, 368, 192, 98}, {187, 98}, false);
    label("Label2", {216, 80}, "Модель: Harley-Davidson WLA 42");
    label("Label3", {216, 96}, "Страна: США");
    label("Label4", {216, 112}, "Год выпуска: 1942");
    // The kind is the exact class name from the meta-object, so it names CaptionButton, although
    // the test reaches the control as a QPushButton.
    QTest::newRow("Button5") << "Button5"
                             << "CaptionButton" << QRect(416, 8, 75, 25) << "На главную" << 0
                             << QSize() << true;
    label("Label5", {216, 192}, "Модель: М-72");
    // Three Latin C, then a Cyrillic Р.
    label("Label6", {216, 208}, QStringLiteral(u"Страна: CCC\u0420"));
    label("Label7", {216, 224}, "Год выпуска: 1942");
    label("Label8", {216, 288}, "Модель: BMW R71");
    label("Label9", {216, 304}, "Страна: Германия");
    label("Label10", {216, 320}, "Год выпуска: 1938");
    // Cyrillic throughout, the М and the final С included.
    label("Label11", {216, 392}, QStringLiteral(u"Модель: \u0418\u041c\u0417 \u041c-52\u0421"));
    label("Label12", {216, 408}, QStringLiteral(u"Страна: CCC\u0420"));
    label("Label13", {216, 424}, "Год выпуска: 1954");
}

void CategoryWindowsTest::motorcycleControls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, bounds);
    QFETCH(QString, text);
    QFETCH(int, fontPixelHeight);
    QFETCH(QSize, drawn);
    QFETCH(bool, enabled);

    auto* control = FormMOTO->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    // Checked before the casts below, which would also accept a derived class and so can't tell
    // the exact type.
    QCOMPARE(control->metaObject()->className(), kind.toLatin1());
    QCOMPARE(control->isEnabled(), enabled);
    if (auto* label = qobject_cast<TextLabel*>(control)) {
        QCOMPARE(label->pos(), bounds.topLeft());
        QCOMPARE(label->text(), text);
        QCOMPARE(label->fontPixelHeight(), fontPixelHeight);
        QVERIFY(drawsInOrFittedFrom(label, requestedFont(fontPixelHeight)));
        QCOMPARE(label->size(), label->sizeHint());
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->geometry(), bounds);
        QCOMPARE(button->text(), text);
    } else {
        // The table knows only labels, the one button and picture boxes, and the class name has
        // been compared already, so the cast finds a PictureBox here.
        auto* box = qobject_cast<PictureBox*>(control);
        QCOMPARE(box->geometry(), bounds);
        QCOMPARE(box->picture().size(), kExhibitPhotograph);
        QCOMPARE(box->destination(), QRect(QPoint(0, 0), drawn));
    }
}

void CategoryWindowsTest::motorcycleStackingAndFocus()
{
    // Unlike the category windows, this one has no brand buttons and neither Image5 nor Label15.
    QCOMPARE(stackingOrder(FormMOTO), QStringList{"Label1"} + numbered("Image", 1, 4) +
                                          numbered("Label", 2, 13) + QStringList{"Button5"});
    QCOMPARE(tabOrderFrom(FormMOTO->Button5), QStringList{"Button5"});
    // Walking the Tab chain can't reveal a control that takes focus by a mouse click alone, so the
    // policy of every other control is checked as well.
    for (QWidget* control : FormMOTO->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control != FormMOTO->Button5)
            QVERIFY2(control->focusPolicy() == Qt::NoFocus, qPrintable(control->objectName()));
}

void CategoryWindowsTest::motorcycleCountryUsesLatinLetters()
{
    // Compared as UTF-8 bytes because the letters look alike on screen: a Latin C is the single
    // byte 43, while a Cyrillic С would be d0 a1. The closing d0 a0 is the Cyrillic Р.
    const QByteArray expected = QByteArray("Страна: ") + QByteArray::fromHex("434343d0a0");
    const QString allCyrillic = QStringLiteral(u"Страна: \u0421\u0421\u0421\u0420");
    for (TextLabel* country : {FormMOTO->Label6, FormMOTO->Label12}) {
        QCOMPARE(country->text().toUtf8(), expected);
        QVERIFY(country->text() != allCyrillic);
    }
}

void CategoryWindowsTest::introCoversTheRowBoxes()
{
    QFETCH(QString, className);

    QWidget* form = window(className);
    auto* intro = form->findChild<PictureBox*>("Image5");
    QVERIFY(intro);
    const QColor rowColour(Qt::red), introColour(Qt::green);
    const QList<PictureBox*> rowBoxes{
        form->findChild<PictureBox*>("Image1"), form->findChild<PictureBox*>("Image2"),
        form->findChild<PictureBox*>("Image3"), form->findChild<PictureBox*>("Image4")};
    // Each row box gets a picture of its own size, so that it is filled to the edges and any part
    // left uncovered would show red.
    for (PictureBox* box : rowBoxes)
        box->setPicture(solid(box->size(), rowColour));
    // With this size the drawn part is 485 by 252 in every window, also in TFormUSSA, whose own
    // intro picture is drawn higher.
    intro->setPicture(solid(kExhibitPhotograph, introColour));
    // The title lies over row 1 in some windows; here only the pictures count.
    form->findChild<TextLabel*>("Label15")->hide();
    windowframe::showAsLeft(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));

    // destination() is relative to the picture box, while the grab uses window coordinates. With
    // an introTop of 144 the drawn part covers rows 144 to 395.
    const QRect introDrawn = intro->destination().translated(intro->pos());
    const QImage shot = form->grab().toImage();
    // Row 1 begins above the intro picture in every window: there its own picture shows.
    const QPoint rowOne = rowBoxes[0]->pos() + QPoint(4, 4);
    // The sample point is at row 100, above the intro at 144 or 200. Its red shows that the row
    // boxes do paint, so green further down means covered and not merely absent.
    QVERIFY(!introDrawn.contains(rowOne));
    QCOMPARE(shot.pixelColor(rowOne), rowColour);

    int covered = 0;
    for (PictureBox* box : rowBoxes) {
        // Only the part of the row box beneath the drawn picture counts, since the intro box
        // reaches further down than its picture.
        const QRect under = box->geometry() & introDrawn;
        if (under.isEmpty())
            continue;
        ++covered;
        for (QPoint p : {under.topLeft(), under.center(), under.bottomRight()})
            QVERIFY2(
                shot.pixelColor(p) == introColour,
                qPrintable(
                    QStringLiteral("%1 at %2,%3").arg(box->objectName()).arg(p.x()).arg(p.y())));
    }
    // Keeps the loop from passing without having compared anything. Three is the least: in
    // TFormITUK the intro starts at row 200 and Image1 ends at 185, while in the other windows all
    // four boxes are reached.
    QVERIFY(covered >= 3);
}

void CategoryWindowsTest::titleIsPaintedOverTheIntro()
{
    QFETCH(QString, className);

    QWidget* form = window(className);
    auto* intro = form->findChild<PictureBox*>("Image5");
    auto* title = form->findChild<TextLabel*>("Label15");
    QVERIFY(intro && title);
    const QColor introColour(Qt::green);
    intro->setPicture(solid(kExhibitPhotograph, introColour));
    windowframe::showAsLeft(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));

    // Whether the title's glyphs reach down into the intro picture depends on the font's
    // height; lay it well inside so that their stacking alone decides what shows.
    title->move(intro->pos() + QPoint(10, 10));
    // Clipped to the drawn picture because the title's size depends on the font and may reach
    // beyond it. With an introTop of 144 the title starts at (18, 154).
    const QRect area = title->geometry() & intro->destination().translated(intro->pos());
    QVERIFY(!area.isEmpty());

    title->hide();
    const QImage without = grabOf(form, area);
    // With the title hidden the area must be nothing but intro colour. Only then can a difference
    // in the second grab come from the title alone.
    QVERIFY(allOf(without, introColour));
    title->show();
    const QImage with = grabOf(form, area);
    // One differing pixel is enough, so the result doesn't depend on glyph shapes or smoothing. If
    // the intro were on top, both grabs would be equal.
    QVERIFY(with != without);
}

void CategoryWindowsTest::lowerMotorcyclePhotographOverlapsTheUpper()
{
    // Image1 (rows 64 to 169) draws its photograph down to row 164; Image3 begins at row 160.
    const QColor upper(Qt::red), lower(Qt::blue);
    // Drawn 194 by 101 from (16, 64), this colour covers columns 16 to 209 and rows 64 to 164.
    FormMOTO->Image1->setPicture(solid(kExhibitPhotograph, upper));
    FormMOTO->Image3->setPicture(solid(kExhibitPhotograph, lower));
    windowframe::showAsLeft(FormMOTO);
    QVERIFY(QTest::qWaitForWindowExposed(FormMOTO));

    const QImage shot = FormMOTO->grab().toImage();
    // The first column of the drawn photographs, one in between and the last: 16 + 194 - 1 = 209.
    for (int x : {16, 100, 209}) {
        QCOMPARE(shot.pixelColor(x, 64), upper);
        // Row 159 is the last one that belongs to Image1 alone. The five rows after it are drawn
        // by both boxes, and Image3, stacked higher, must win.
        QCOMPARE(shot.pixelColor(x, 159), upper);
        for (int y = 160; y <= 164; ++y)
            QVERIFY2(shot.pixelColor(x, y) == lower,
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        // Row 165 lies below Image1's photograph but still inside its box, so this also shows that
        // the empty rest of that box doesn't cover Image3.
        QCOMPARE(shot.pixelColor(x, 165), lower);
    }
}

// The class with Q_OBJECT is defined in a source file and not in a header, so the moc output has
// to be included here, after the class.
EXHIBITION_TEST_MAIN(CategoryWindowsTest)
#include "tst_categorywindows.moc"
