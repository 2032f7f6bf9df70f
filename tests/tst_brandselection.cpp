#include "catalog/catalog.h"
#include "controls/textlabel.h"
#include "jpegfixtures.h"
#include "pictures/picturebox.h"
#include "project1/exhibition.h"
#include "support/exhibitiontable.h"
#include "support/failurebox.h"
#include "support/testmain.h"
#include "support/utf8.h"
#include "support/windowinspection.h"
#include "unit1/unit1.h"
#include "windowframe/windowframe.h"

#include <QAccessible>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <memory>

namespace {

// Where a catalog path lies on this system, relative to the current directory.
QString nativePath(const QString& photograph)
{
    return QString(photograph).replace(u'\\', u'/');
}

const catalog::Entry* entryOf(const QString& windowClass, const QString& button)
{
    for (const catalog::Entry& entry : catalog::entries())
        if (text(entry.windowClass) == windowClass && text(entry.button) == button)
            return &entry;
    return nullptr;
}

// What one exhibit row shows: the size of its picture (0 x 0 for none), the picture's name for
// a screen reader and its three lines.
struct RowState {
    QSize picture;
    QString pictureName;
    QStringList lines;
};

using Rows = std::array<RowState, 4>;

// A row as a failure message shows it, e.g. "row 2: 17x9 "Автомобиль …" | Модель: … | … | …".
QString describe(std::size_t row, const RowState& state)
{
    return QStringLiteral("row %1: %2x%3 \"%4\" | %5")
        .arg(row + 1)
        .arg(state.picture.width())
        .arg(state.picture.height())
        .arg(state.pictureName, state.lines.join(QStringLiteral(" | ")));
}

// Compares row by row, so that a failure names the row; the caller checks currentTestFailed().
void compareRows(const Rows& shown, const Rows& expected)
{
    for (std::size_t row = 0; row < 4; ++row)
        QCOMPARE(describe(row, shown[row]), describe(row, expected[row]));
}

// One category window as a visitor sees it: the rows top to bottom, the intro picture, the title.
struct CategoryWindow {
    QWidget* form = nullptr;
    std::array<PictureBox*, 4> pictures{};
    std::array<std::array<TextLabel*, 3>, 4> lines{};
    PictureBox* intro = nullptr;
    TextLabel* title = nullptr;

    Rows rows() const
    {
        Rows state;
        for (std::size_t row = 0; row < 4; ++row) {
            state[row].picture = pictures[row]->picture().size();
            state[row].pictureName = pictures[row]->accessibleName();
            for (TextLabel* line : lines[row])
                state[row].lines << line->text();
        }
        return state;
    }
};

// The rows go down the window: Image1, Image3, Image2, Image4, except in the window of Italy and
// Great Britain, whose Image2 and Image3 lie the other way round.
CategoryWindow categoryWindow(const ExhibitionWindows& windows, const QString& className)
{
    CategoryWindow view;
    view.form = windowByClass(windows, className);
    if (!view.form)
        return view;
    const QStringList pictures = className == QLatin1String("TFormITUK")
                                     ? QStringList{"Image1", "Image2", "Image3", "Image4"}
                                     : QStringList{"Image1", "Image3", "Image2", "Image4"};
    for (std::size_t row = 0; row < 4; ++row) {
        view.pictures[row] = view.form->findChild<PictureBox*>(pictures[qsizetype(row)]);
        for (std::size_t line = 0; line < 3; ++line)
            view.lines[row][line] =
                view.form->findChild<TextLabel*>(QStringLiteral("Label%1").arg(2 + 3 * row + line));
    }
    view.intro = view.form->findChild<PictureBox*>("Image5");
    view.title = view.form->findChild<TextLabel*>("Label15");
    return view;
}

// The main window's button that opens each category window.
QPushButton* openerOf(const QString& className)
{
    const QByteArray name = className.toUtf8();
    const auto* window = exhibitiontable::window(std::string_view(name.data(), name.size()));
    return window ? FormMAIN->findChild<QPushButton*>(text(window->openedBy)) : nullptr;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The announcements of a window, while this lives. They reach the toolkit's update handler
// whether a screen reader listens or not.
class Announcements {
public:
    Announcements(QObject* window, QStringList* said) : window_(window), said_(said)
    {
        listening_ = this;
        previous_ = QAccessible::installUpdateHandler(&Announcements::update);
    }

    ~Announcements()
    {
        QAccessible::installUpdateHandler(previous_);
        listening_ = nullptr;
    }

    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

private:
    static void update(QAccessibleEvent* event)
    {
        if (listening_ && event->type() == QAccessible::Announcement &&
            event->object() == listening_->window_)
            *listening_->said_ << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
    }

    static inline Announcements* listening_ = nullptr;
    QObject* window_;
    QStringList* said_;
    QAccessible::UpdateHandler previous_ = nullptr;
};
#else
// A toolkit without announcements.
class Announcements {
public:
    Announcements(QObject*, QStringList*) {}
};
#endif

// What a screen reader is given to say in a window: the name of every notification shown among
// its controls, as it was when it was shown, and every announcement of the window. (The toolkit
// reports a shown control to a screen reader only while one listens, which is never so here; the
// show is what gets reported.)
class SpokenNotices : public QObject {
public:
    explicit SpokenNotices(QWidget* window) : announcements_(window, &said_)
    {
        window->installEventFilter(this);
        for (QObject* child : window->children())
            child->installEventFilter(this);
    }

    QStringList said() const { return said_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        if (event->type() == QEvent::Show) {
            QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(watched);
            if (shown && shown->role() == QAccessible::Notification)
                said_ << shown->text(QAccessible::Name);
        }
        return false;
    }

private:
    QStringList said_;
    Announcements announcements_;
};

// The models the rows show after the entry's selection, top row first.
QStringList modelsOf(const catalog::Entry& entry)
{
    QStringList models;
    for (const auto& exhibit : entry.rows)
        if (exhibit)
            models << text(catalog::model(*exhibit));
    return models;
}

Picture solid(QSize size, QColor colour)
{
    Picture picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

} // namespace

class BrandSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyBrandFillsItsRows_data() { addEveryEntry(); }
    void everyBrandFillsItsRows();
    void fewerExhibitsClearTheRowsBelow_data();
    void fewerExhibitsClearTheRowsBelow();
    void missingPhotographStopsTheSelection_data();
    void missingPhotographStopsTheSelection();
    void missingFolderChangesNothing_data() { addEveryEntry(); }
    void missingFolderChangesNothing();
    void introStaysHiddenAfterReopening_data();
    void introStaysHiddenAfterReopening();
    void choosingAgainReadsTheFileAgain();
    void clickingLabelsAndPicturesDoesNothing_data();
    void clickingLabelsAndPicturesDoesNothing();
    void aChoiceIsSaidWithTheModelsInRowOrder_data() { addEveryEntry(); }
    void aChoiceIsSaidWithTheModelsInRowOrder();
    void aFailedChoiceSaysNothing();

private:
    static void addEveryEntry();

    // Opens the window and returns it as the visitor sees it.
    CategoryWindow open(const QString& className);
    void click(const CategoryWindow& window, std::string_view button);
    // The rows as a selection of `entry` fills them.
    Rows filledBy(const catalog::Entry& entry) const;
    // The next box is one the test expects: it is answered with OK and the flag set. The flag
    // outlives the test, should the box never come.
    std::shared_ptr<bool> answerFailureBox();

    QHash<QString, QSize> photographSizes_; // by catalog path
    QHash<QString, QByteArray> photographs_;
    QString previousDirectory_;
    std::unique_ptr<QTemporaryDir> directory_;
    std::unique_ptr<ExhibitionWindows> windows_;
    QTimer unexpectedBoxGuard_;
    QStringList unexpectedBoxes_;
};

void BrandSelectionTest::initTestCase()
{
    // Every photograph a size of its own, so that a row's picture tells which file it shows; every
    // other one progressive with a scan per coefficient (190 scans), which must load like the rest.
    int index = 0;
    for (const catalog::Entry& entry : catalog::entries()) {
        for (const auto& exhibit : entry.rows) {
            if (!exhibit)
                continue;
            const QString path = text(exhibit->photograph);
            QVERIFY2(!photographSizes_.contains(path), qPrintable(path));
            const QSize size(16 + index, 8 + index % 5);
            ++index;
            photographSizes_.insert(path, size);
            photographs_.insert(path, index % 2 ? jpegfixtures::scanPerCoefficient(size)
                                                : jpegfixtures::encodePattern({}, size));
        }
    }

    // A box nobody waits for is recorded and answered, so that the test fails instead of hanging.
    unexpectedBoxGuard_.setInterval(10);
    connect(&unexpectedBoxGuard_, &QTimer::timeout, this, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        unexpectedBoxes_ << box->text().section(QStringLiteral("\r\n"), 0, 0);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QLatin1String("&OK"))
                button->click();
    });
}

void BrandSelectionTest::init()
{
    previousDirectory_ = QDir::currentPath();
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(directory_->isValid());
    QVERIFY(QDir::setCurrent(directory_->path()));
    for (auto it = photographs_.cbegin(); it != photographs_.cend(); ++it)
        QVERIFY(jpegfixtures::writeFile(nativePath(it.key()), it.value()));

    windows_ = std::make_unique<ExhibitionWindows>();
    unexpectedBoxes_.clear();
    unexpectedBoxGuard_.start();
}

void BrandSelectionTest::cleanup()
{
    unexpectedBoxGuard_.stop();
    windows_.reset();
    QVERIFY(QDir::setCurrent(previousDirectory_));
    directory_.reset();
    QVERIFY2(unexpectedBoxes_.isEmpty(), qPrintable(unexpectedBoxes_.join(u'\n')));
}

CategoryWindow BrandSelectionTest::open(const QString& className)
{
    const CategoryWindow window = categoryWindow(*windows_, className);
    if (window.form) {
        windowframe::showAsLeft(window.form);
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.form)); }();
    }
    return window;
}

void BrandSelectionTest::click(const CategoryWindow& window, std::string_view button)
{
    auto* pushButton = window.form->findChild<QPushButton*>(text(button));
    QVERIFY2(pushButton, button.data());
    QTest::mouseClick(pushButton, Qt::LeftButton);
}

std::shared_ptr<bool> BrandSelectionTest::answerFailureBox()
{
    unexpectedBoxGuard_.stop();
    auto shown = std::make_shared<bool>(false);
    answerNextFailureBox([shown](QMessageBox*) { *shown = true; });
    return shown;
}

Rows BrandSelectionTest::filledBy(const catalog::Entry& entry) const
{
    Rows rows;
    for (std::size_t row = 0; row < 4; ++row) {
        const auto& exhibit = entry.rows[row];
        if (exhibit) {
            rows[row].picture = photographSizes_.value(text(exhibit->photograph));
            const QString modelLabel = QStringLiteral("Модель: ");
            rows[row].pictureName =
                QStringLiteral("Автомобиль ") + text(exhibit->modelLine).mid(modelLabel.size());
            rows[row].lines = QStringList{text(exhibit->modelLine), text(exhibit->yearLine),
                                          text(exhibit->bodyTypeLine)};
        } else {
            rows[row].picture = QSize(0, 0);
            rows[row].lines = QStringList{QString(), QString(), QString()};
        }
    }
    return rows;
}

void BrandSelectionTest::addEveryEntry()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("button");
    for (const catalog::Entry& entry : catalog::entries())
        QTest::addRow("%s %s", entry.windowClass.data(), entry.button.data())
            << text(entry.windowClass) << text(entry.button);
}

void BrandSelectionTest::everyBrandFillsItsRows()
{
    QFETCH(QString, className);
    QFETCH(QString, button);

    const catalog::Entry* entry = entryOf(className, button);
    QVERIFY(entry);
    const CategoryWindow window = open(className);
    QVERIFY(window.form);
    // Something in every row beforehand, so that a cleared row shows it was cleared.
    for (std::size_t row = 0; row < 4; ++row) {
        window.pictures[row]->setPicture(solid(QSize(3, 3), Qt::gray));
        window.pictures[row]->setAccessibleName(QStringLiteral("прежде"));
        for (TextLabel* line : window.lines[row])
            line->setText(QStringLiteral("прежде"));
    }

    click(window, entry->button);

    compareRows(window.rows(), filledBy(*entry));
    if (QTest::currentTestFailed())
        return;
    for (std::size_t row = 0; row < 4; ++row)
        QCOMPARE(window.pictures[row]->picture().isNull(), !entry->rows[row].has_value());
    QVERIFY(window.intro->isHidden());
    QVERIFY(window.title->isHidden());
    QVERIFY(window.form->isVisible());
}

void BrandSelectionTest::fewerExhibitsClearTheRowsBelow_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");

    QTest::newRow("Alfa Romeo, then Fiat") << "TFormITUK"
                                           << "Button2"
                                           << "Button1";
    QTest::newRow("Alfa Romeo, then Jaguar") << "TFormITUK"
                                             << "Button2"
                                             << "Button3";
    QTest::newRow("Разное, then Mercedes-Benz") << "TFormGER"
                                                << "Button4"
                                                << "Button3";
}

void BrandSelectionTest::fewerExhibitsClearTheRowsBelow()
{
    QFETCH(QString, className);
    QFETCH(QString, first);
    QFETCH(QString, then);

    const catalog::Entry* fewer = entryOf(className, then);
    QVERIFY(fewer);
    const CategoryWindow window = open(className);
    click(window, first.toStdString());
    click(window, then.toStdString());

    compareRows(window.rows(), filledBy(*fewer));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(window.pictures[3]->picture().isNull());
    for (TextLabel* line : window.lines[3])
        QVERIFY(line->text().isEmpty());
}

void BrandSelectionTest::missingPhotographStopsTheSelection_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("before"); // the brand shown first; empty for the first selection
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("missing");
    // Per row, top to bottom: N when it shows the new brand's, O when it keeps what it had.
    QTest::addColumn<QString>("pictures");
    QTest::addColumn<QString>("lines");

    // Fill order A: P1 T1 P3 T2 P2 T3 P4 T4.
    struct Case {
        const char* missing;
        const char* pictures;
        const char* lines;
    };
    const Case orderA[] = {{"auto\\bmw\\2.jpg", "OOOO", "OOOO"},
                           {"auto\\bmw\\4.jpg", "NOOO", "NOOO"},
                           {"auto\\bmw\\7.jpg", "NONO", "NNOO"},
                           {"auto\\bmw\\5.jpg", "NNNO", "NNNO"}};
    for (const char* before : {"", "Button2"}) {
        for (const Case& c : orderA)
            QTest::addRow("BMW %s, %s", c.missing, *before ? "after HORCH" : "first selection")
                << "TFormGER" << before << "Button1" << c.missing << c.pictures << c.lines;
    }
    // Fill order B: P1 T1 P2 T2 P3 T3 P4 T4.
    const Case orderB[] = {{"auto\\ar\\1.jpg", "OOOO", "OOOO"},
                           {"auto\\ar\\2.jpg", "NOOO", "NOOO"},
                           {"auto\\ar\\3.jpg", "NNOO", "NNOO"},
                           {"auto\\ar\\4.jpg", "NNNO", "NNNO"}};
    for (const char* before : {"", "Button3"}) {
        for (const Case& c : orderB)
            QTest::addRow("Alfa Romeo %s, %s", c.missing,
                          *before ? "after Jaguar" : "first selection")
                << "TFormITUK" << before << "Button2" << c.missing << c.pictures << c.lines;
    }
    // The same steps in another window of fill order A.
    QTest::newRow("ГАЗ auto\\gaz\\3.jpg, after ЗИЛ") << "TFormUSSA"
                                                     << "ZIL"
                                                     << "GAZ"
                                                     << "auto\\gaz\\3.jpg"
                                                     << "NOOO"
                                                     << "NOOO";
}

void BrandSelectionTest::missingPhotographStopsTheSelection()
{
    QFETCH(QString, className);
    QFETCH(QString, before);
    QFETCH(QString, button);
    QFETCH(QString, missing);
    QFETCH(QString, pictures);
    QFETCH(QString, lines);

    const catalog::Entry* entry = entryOf(className, button);
    QVERIFY(entry);
    const CategoryWindow window = open(className);
    if (!before.isEmpty())
        click(window, before.toStdString());
    QVERIFY(QFile::remove(nativePath(missing)));

    const Rows old = window.rows();
    const Rows fresh = filledBy(*entry);
    const bool introShown = !window.intro->isHidden();
    QCOMPARE(introShown, before.isEmpty());

    const auto boxShown = answerFailureBox();
    click(window, entry->button);
    QVERIFY2(*boxShown, "no failure box came up"); // the click returns once it is answered
    QCOMPARE(lastFailureMessage(), QStringLiteral("Unable to open file \"%1\".").arg(missing));

    Rows expected;
    for (std::size_t row = 0; row < 4; ++row) {
        const qsizetype n = qsizetype(row);
        expected[row].picture = (pictures[n] == u'N' ? fresh : old)[row].picture;
        expected[row].pictureName = (pictures[n] == u'N' ? fresh : old)[row].pictureName;
        expected[row].lines = (lines[n] == u'N' ? fresh : old)[row].lines;
    }
    compareRows(window.rows(), expected);
    if (QTest::currentTestFailed())
        return;
    // The selection stopped before its end: the intro picture and the title stay as they were.
    QCOMPARE(!window.intro->isHidden(), introShown);
    QCOMPARE(!window.title->isHidden(), introShown);
    QVERIFY(window.form->isVisible());
}

void BrandSelectionTest::missingFolderChangesNothing()
{
    QFETCH(QString, className);
    QFETCH(QString, button);

    const catalog::Entry* entry = entryOf(className, button);
    QVERIFY(entry);
    const CategoryWindow window = open(className);
    for (std::size_t row = 0; row < 4; ++row) {
        window.pictures[row]->setPicture(solid(QSize(3 + int(row), 3), Qt::gray));
        for (TextLabel* line : window.lines[row])
            line->setText(QStringLiteral("прежде %1").arg(row + 1));
    }
    const Rows old = window.rows();
    QVERIFY(QDir(QStringLiteral("auto")).removeRecursively());

    const auto boxShown = answerFailureBox();
    click(window, entry->button);
    QVERIFY2(*boxShown, "no failure box came up"); // the click returns once it is answered
    QCOMPARE(lastFailureMessage(),
             QStringLiteral("Unable to open file \"%1\".").arg(text(entry->rows[0]->photograph)));

    compareRows(window.rows(), old);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!window.intro->isHidden());
    QVERIFY(!window.title->isHidden());
}

void BrandSelectionTest::introStaysHiddenAfterReopening_data()
{
    QTest::addColumn<QString>("className");
    QStringList classes; // each category window once, as the catalog gives them
    for (const catalog::Entry& entry : catalog::entries())
        if (!classes.contains(text(entry.windowClass)))
            classes << text(entry.windowClass);
    for (const QString& className : classes)
        QTest::newRow(qPrintable(className)) << className;
}

void BrandSelectionTest::introStaysHiddenAfterReopening()
{
    QFETCH(QString, className);

    const catalog::Entry* entry = nullptr;
    for (const catalog::Entry& e : catalog::entries())
        if (text(e.windowClass) == className && !entry)
            entry = &e;
    QVERIFY(entry);
    const CategoryWindow window = open(className);
    click(window, entry->button);
    QVERIFY(window.intro->isHidden());

    QTest::mouseClick(window.form->findChild<QPushButton*>("Button5"), Qt::LeftButton);
    QVERIFY(!window.form->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(FormMAIN));
    QPushButton* opener = openerOf(className);
    QVERIFY(opener);
    QTest::mouseClick(opener, Qt::LeftButton);
    QVERIFY(window.form->isVisible());

    QVERIFY(window.intro->isHidden());
    QVERIFY(window.title->isHidden());
    compareRows(window.rows(), filledBy(*entry));
}

void BrandSelectionTest::choosingAgainReadsTheFileAgain()
{
    const catalog::Entry& bmw = catalog::entry(catalog::Brand::GerBmw);
    const CategoryWindow window = open(QStringLiteral("TFormGER"));
    click(window, bmw.button);
    const QString photograph = text(bmw.rows[0]->photograph);
    QCOMPARE(window.pictures[0]->picture().size(), photographSizes_.value(photograph));

    const QSize replaced(97, 41);
    QVERIFY(
        jpegfixtures::writeFile(nativePath(photograph), jpegfixtures::encodePattern({}, replaced)));
    click(window, bmw.button);
    QCOMPARE(window.pictures[0]->picture().size(), replaced);
}

void BrandSelectionTest::clickingLabelsAndPicturesDoesNothing_data()
{
    introStaysHiddenAfterReopening_data();
}

void BrandSelectionTest::clickingLabelsAndPicturesDoesNothing()
{
    QFETCH(QString, className);

    const CategoryWindow window = open(className);
    const QList<QWidget*> passive = [&] {
        QList<QWidget*> widgets;
        for (QWidget* child : window.form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<TextLabel*>(child) || qobject_cast<PictureBox*>(child))
                widgets << child;
        return widgets;
    }();
    QCOMPARE(passive.size(), 19); // Label1 to Label13, Label15, Image1 to Image5

    auto clickAll = [&] {
        const Rows old = window.rows();
        QHash<QWidget*, bool> hidden;
        for (QWidget* widget : passive)
            hidden.insert(widget, widget->isHidden());
        for (QWidget* widget : passive) {
            QTest::mouseClick(widget, Qt::LeftButton);
            QTest::mouseDClick(widget, Qt::LeftButton);
        }
        compareRows(window.rows(), old);
        if (QTest::currentTestFailed())
            return;
        for (QWidget* widget : passive)
            QVERIFY2(widget->isHidden() == hidden.value(widget), qPrintable(widget->objectName()));
        QVERIFY(window.form->isVisible());
        QVERIFY(!FormMAIN->isVisible());
    };

    // Before any brand is chosen, and with the rows filled.
    clickAll();
    if (QTest::currentTestFailed())
        return;
    for (const catalog::Entry& entry : catalog::entries())
        if (text(entry.windowClass) == className) {
            click(window, entry.button);
            break;
        }
    QVERIFY(window.intro->isHidden());
    clickAll();
}

void BrandSelectionTest::aChoiceIsSaidWithTheModelsInRowOrder()
{
    QFETCH(QString, className);
    QFETCH(QString, button);

    const catalog::Entry* entry = entryOf(className, button);
    QVERIFY(entry);
    const CategoryWindow window = open(className);
    auto* pushButton = window.form->findChild<QPushButton*>(button);
    QVERIFY(pushButton);
    pushButton->setFocus();
    const QList<QWidget*> children = window.form->findChildren<QWidget*>();
    QHash<QWidget*, bool> hidden;
    for (QWidget* child : children)
        hidden.insert(child, child->isHidden());

    for (int choice = 1; choice <= 2; ++choice) {
        const SpokenNotices notices(window.form);
        QTest::keyClick(pushButton, Qt::Key_Space);
        // Once per choice, the same brand again included; a cleared row is not spoken of.
        QCOMPARE(notices.said(), QStringList{modelsOf(*entry).join(QStringLiteral("; "))});
        QCOMPARE(QApplication::focusWidget(), pushButton);
    }
    // Nothing new on screen: every control shown or hidden as the selection left it, and
    // whatever else the window holds now hidden.
    for (QWidget* child : window.form->findChildren<QWidget*>()) {
        const bool wasShown = hidden.contains(child) && !hidden.value(child);
        const bool staysShown = wasShown && child != window.intro && child != window.title;
        QVERIFY2(child->isHidden() == !staysShown, qPrintable(child->objectName()));
    }
}

void BrandSelectionTest::aFailedChoiceSaysNothing()
{
    const catalog::Entry& bmw = catalog::entry(catalog::Brand::GerBmw);
    const CategoryWindow window = open(QStringLiteral("TFormGER"));
    QVERIFY(QFile::remove(nativePath(text(bmw.rows[3]->photograph)))); // the last step fails
    const SpokenNotices notices(window.form);
    const auto boxShown = answerFailureBox();
    click(window, bmw.button);
    QVERIFY2(*boxShown, "no failure box came up");
    QCOMPARE(notices.said(), QStringList());
}

EXHIBITION_TEST_MAIN(BrandSelectionTest)
#include "tst_brandselection.moc"
