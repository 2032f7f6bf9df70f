/*
 * Drives the exhibition's real windows through Qt Test and compares them with the exhibition table
 * and with figures written here. The tests build a fresh ExhibitionWindows in init() and reach its
 * forms through the global pointers FormMAIN, FormGER and so on, which are usable only while
 * windows_ is alive. Qt Test calls a _data slot before init(), so those slots take their rows from
 * the table or from literals and touch no form. Navigation is checked by clicking real buttons and
 * then reading which windows are visible and in what order they were shown and hidden.
 */
#include "controls/textlabel.h"
#include "failures/failurereport.h"
#include "pictures/picturebox.h"
#include "project1/exhibition.h"
#include "support/exhibitiontable.h"
#include "support/testmain.h"
#include "support/utf8.h"
#include "support/windowinspection.h"
#include "unit1/unit1.h"
#include "unit2/unit2.h"
#include "unit3/unit3.h"
#include "unit4/unit4.h"
#include "unit5/unit5.h"
#include "unit6/unit6.h"
#include "unit7/unit7.h"
#include "windowframe/windowframe.h"

#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

// Client area in screen coordinates, without the frame: left 450, top 150, 500 wide, 480 high.
const QRect kClientArea(450, 150, 500, 480);

// Names come in the order of windows(), not in the order of showing. Qt counts a minimised window
// as visible, so one that is merely iconified would still be listed.
QStringList visibleWindows(const ExhibitionWindows& windows)
{
    QStringList visible;
    for (QWidget* window : windows.windows())
        if (window->isVisible())
            visible << window->metaObject()->className();
    return visible;
}

// Records the order in which the exhibition's windows are shown and hidden.
class ShowHideLog : public QObject {
public:
    // Filters only the top-level windows, so show and hide events of their child controls are not
    // logged. Steps before construction are missed, which lets a test set up its first window
    // before creating the log.
    explicit ShowHideLog(const ExhibitionWindows& windows)
    {
        for (QWidget* window : windows.windows())
            window->installEventFilter(this);
    }
    QStringList steps;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Each entry is the action and the class name, for example "hide TFormMAIN".
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            steps << QStringLiteral("%1 %2").arg(event->type() == QEvent::Show ? "show" : "hide",
                                                 watched->metaObject()->className());
        // False passes the event on; returning true would keep the window from handling its own
        // show or hide.
        return false;
    }
};

} // namespace

// Qt Test runs the slots in the order declared here, so moving a declaration changes when its test
// runs. This matters for closingTheMainWindowEndsTheRun(), which has to stay last.
class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void createdOnceInOrderAndHidden();
    void everyWindowOpensAtTheClientOrigin();
    void mainWindowControls_data();
    void mainWindowControls();
    void pushButtonsLieAboveLabelsAndPictures();
    void mainWindowTabOrder();
    void picturesAreNamedForScreenReaders_data();
    void picturesAreNamedForScreenReaders();
    void windowsAreFramesToScreenReaders_data();
    void windowsAreFramesToScreenReaders();
    void textLabelsSizeThemselves();
    void resizingMovesNoControl();
    void navigation_data();
    void navigation();
    void windowsKeepTheirOwnPlace();
    void minimisedWindowComesBackInItsLastState_data();
    void minimisedWindowComesBackInItsLastState();
    void closingAnotherWindowGoesBack();
    void closingTheMainWindowEndsTheRun();

private:
    // Holds one set of windows per test function or data row; null between cleanup() and the next
    // init().
    std::unique_ptr<ExhibitionWindows> windows_;
};

void WindowsTest::initTestCase()
{
    // As the application does when it starts.
    PictureBox::exposeToAccessibility();
}

void WindowsTest::init()
{
    windows_ = std::make_unique<ExhibitionWindows>();
}

void WindowsTest::cleanup()
{
    // Also runs after a failed test. Destroying the set here means the next init() does not build
    // new windows while the old ones still exist.
    windows_.reset();
}

// Checks the set three ways: class names against the table, the global pointers against the list,
// and titles against the table's captions.
void WindowsTest::createdOnceInOrderAndHidden()
{
    QStringList classes;
    for (QWidget* window : windows_->windows()) {
        classes << window->metaObject()->className();
        QVERIFY(window->isWindow());
        QVERIFY(!window->isVisible());
    }
    QStringList expected;
    for (const exhibitiontable::Window& window : exhibitiontable::windows())
        expected << text(window.windowClass);
    QCOMPARE(classes, expected);
    const QList<QWidget*> instances{FormMAIN, FormGER,  FormITUK, FormFRA,
                                    FormUSA,  FormUSSA, FormMOTO};
    // Compares addresses, so a second instance of a right class would fail here although the class
    // names above match.
    QCOMPARE(QList<QWidget*>(windows_->windows().begin(), windows_->windows().end()), instances);

    // The table lookup is dereferenced unchecked. That relies on the class comparison above, which
    // returns from the test on a mismatch.
    for (QWidget* window : windows_->windows())
        QCOMPARE(window->windowTitle(),
                 text(exhibitiontable::window(window->metaObject()->className())->caption));

    // Showing one window must leave the others hidden.
    windowframe::showAsLeft(FormMAIN);
    QCOMPARE(visibleWindows(*windows_), QStringList{"TFormMAIN"});
}

void WindowsTest::everyWindowOpensAtTheClientOrigin()
{
    for (QWidget* window : windows_->windows()) {
        windowframe::showAsLeft(window);
        // The window system may settle the position only when the window appears, so the geometry
        // is read after waiting.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->geometry(), kClientArea);
        // The origin of the client area must land on (450, 150). Placing the frame there instead
        // would push the client area down by the height of the title bar.
        QCOMPARE(window->mapToGlobal(QPoint(0, 0)), kClientArea.topLeft());
        QVERIFY(window->windowFlags() & Qt::WindowMinMaxButtonsHint);
        QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!window->windowIcon().isNull());
        // The list must hold exactly one size, the same 212 x 70 as IconSet's logo; an icon with a
        // further size would fail.
        QCOMPARE(window->windowIcon().availableSizes(), QList<QSize>{QSize(212, 70)});
        window->hide();
    }
}

// For a TextLabel only the left and top of the bounds are compared: Label1 must lie at (128, 0),
// while its 238 x 54 is not checked. The empty text and zero font size of the picture rows are not
// checked either.
void WindowsTest::mainWindowControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontPixelHeight"); // 0: the default font

    auto row = [](const char* name, const char* kind, QRect bounds, const char* text, int px) {
        QTest::newRow(name) << name << kind << bounds << QString::fromUtf8(text) << px;
    };
    row("Label1", "TextLabel", {128, 0, 238, 54}, "ЭКСПОНАТЫ", 40);
    row("Label2", "TextLabel", {40, 48, 183, 37}, "АВТОМОБИЛИ", 27);
    row("Label3", "TextLabel", {280, 48, 173, 37}, "МОТОЦИКЛЫ", 27);
    row("Image1", "PictureBox", {43, 88, 180, 90}, "", 0);
    row("Image2", "PictureBox", {280, 88, 180, 90}, "", 0);
    row("AGER", "CaptionButton", {40, 216, 180, 25}, "ГЕРМАНИЯ", 0);
    row("Label4", "TextLabel", {128, 184, 250, 28}, "СТРАНЫ ПРОИЗВОДИТЕЛИ", 20);
    row("AIT", "CaptionButton", {40, 248, 180, 25}, "ИТАЛИЯ и ВЕЛИКОБРИТАНИЯ", 0);
    row("AFR", "CaptionButton", {40, 280, 180, 25}, "ФРАНЦИЯ", 0);
    row("AUSSA", "CaptionButton", {40, 344, 180, 25}, "СССР", 0);
    row("MOTO", "CaptionButton", {280, 216, 180, 25}, "МОТОЦИКЛЫ", 0);
    row("AUSA", "CaptionButton", {40, 312, 180, 25}, "США", 0);
}

void WindowsTest::mainWindowControls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, bounds);
    QFETCH(QString, text);
    QFETCH(int, fontPixelHeight);

    auto* control = FormMAIN->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    // Compares the exact class, so a control of a derived class fails even though the casts below
    // would accept it.
    QCOMPARE(control->metaObject()->className(), kind.toLatin1());
    if (auto* label = qobject_cast<TextLabel*>(control)) {
        // Labels keep their left and top and size themselves to their text.
        QCOMPARE(label->pos(), bounds.topLeft());
        QCOMPARE(label->text(), text);
        QCOMPARE(label->fontPixelHeight(), fontPixelHeight);
        QFont requested = QApplication::font(label);
        // Zero stands for the default font and must not reach setPixelSize(), which accepts only
        // sizes above zero.
        if (fontPixelHeight > 0)
            requested.setPixelSize(fontPixelHeight);
        QVERIFY(drawsInOrFittedFrom(label, requested));
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->geometry(), bounds);
        QCOMPARE(button->text(), text);
        QVERIFY(drawsInOrFittedFrom(button, QApplication::font(button)));
    } else {
        // The class name already matched, and PictureBox is the one kind in the rows that the two
        // casts above do not take, so this cast succeeds.
        auto* box = qobject_cast<PictureBox*>(control);
        QCOMPARE(box->geometry(), bounds);
        QCOMPARE(box->picture().size(), QSize(700, 365));
        // The picture is scaled to fit the 180 x 90 box with its proportions kept. Height is the
        // limit: 90 * 700 / 365 is 172.6, cut to 172, and the picture starts at the left edge.
        QCOMPARE(box->destination(), QRect(0, 0, 172, 90));
    }
}

void WindowsTest::pushButtonsLieAboveLabelsAndPictures()
{
    // Stacking order, bottom to top: labels and pictures in creation order, then the buttons.
    QCOMPARE(stackingOrder(FormMAIN),
             (QStringList{"Label1", "Label2", "Label3", "Image1", "Image2", "Label4", "AGER", "AIT",
                          "AFR", "AUSSA", "MOTO", "AUSA"}));
    // The motorcycles page's photograph A and B are one byte-identical resource with the main
    // window's motorcycle.
    QCOMPARE(FormMAIN->Image2->embeddedPicture(), FormMOTO->Image1->embeddedPicture());
}

void WindowsTest::mainWindowTabOrder()
{
    QCOMPARE(tabOrderFrom(FormMAIN->AGER),
             (QStringList{"AGER", "AIT", "AFR", "AUSSA", "MOTO", "AUSA"}));
    windowframe::showAsLeft(FormMAIN);
    // QApplication::focusWidget() reports a widget only once its window is active, hence the wait.
    QVERIFY(QTest::qWaitForWindowActive(FormMAIN));
    QCOMPARE(QApplication::focusWidget(), FormMAIN->AGER);
}

void WindowsTest::picturesAreNamedForScreenReaders_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("name");

    QTest::newRow("main car") << "TFormMAIN"
                              << "Image1"
                              << "Старинный лимузин";
    QTest::newRow("main motorcycle") << "TFormMAIN"
                                     << "Image2"
                                     << "Военный мотоцикл";
    for (const exhibitiontable::Window& window : exhibitiontable::windows()) {
        // Windows without an introName get no rows from this loop; the main window and the
        // motorcycles have theirs written out.
        if (window.introName.empty())
            continue;
        const QString form = text(window.windowClass);
        QTest::addRow("%s intro", qPrintable(form)) << form << "Image5" << text(window.introName);
        // Row photographs are named by the brand chosen; before that they show nothing.
        for (const char* row : {"Image1", "Image2", "Image3", "Image4"})
            QTest::addRow("%s %s", qPrintable(form), row) << form << row << QString();
    }
    // By model, exactly as the rows beside them write it: "М-72" and "ИМЗ М-52С" are Cyrillic.
    QTest::newRow("motorcycle A") << "TFormMOTO"
                                  << "Image1"
                                  << "Мотоцикл Harley-Davidson WLA 42";
    // The escapes make look-alike letters visible: U+041C is the Cyrillic letter that looks like a
    // Latin M, and a Latin one would fail the comparison. Letters and box numbers do not run in
    // step: B is Image3 and C is Image2.
    QTest::newRow("motorcycle B") << "TFormMOTO"
                                  << "Image3"
                                  << "Мотоцикл \u041c-72";
    QTest::newRow("motorcycle C") << "TFormMOTO"
                                  << "Image2"
                                  << "Мотоцикл BMW R71";
    QTest::newRow("motorcycle D") << "TFormMOTO"
                                  << "Image4"
                                  << "Мотоцикл \u0418\u041c\u0417 \u041c-52\u0421";
}

void WindowsTest::picturesAreNamedForScreenReaders()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, name);

    QWidget* form = windowByClass(*windows_, window);
    QVERIFY(form);
    auto* picture = form->findChild<PictureBox*>(box);
    QVERIFY(picture);
    // Works on a window that has not been shown. The result is null when no accessible interface
    // can be made for the widget.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(picture);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Graphic);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

void WindowsTest::windowsAreFramesToScreenReaders_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");

    for (const exhibitiontable::Window& window : exhibitiontable::windows())
        QTest::newRow(qPrintable(text(window.windowClass)))
            << text(window.windowClass) << text(window.caption);
}

void WindowsTest::windowsAreFramesToScreenReaders()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);

    QWidget* form = windowByClass(*windows_, window);
    QVERIFY(form);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form);
    QVERIFY(accessible);
    // A screen reader takes the title it speaks from the window around the focus.
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), caption);
}

// Covers the label before and after a text change. The size must follow at once, with the window
// still hidden and no event loop running, and the top left corner must stay put.
void WindowsTest::textLabelsSizeThemselves()
{
    TextLabel* label = FormGER->Label2;
    QCOMPARE(label->size(), label->sizeHint());
    const QPoint origin = label->pos();
    label->setText(QStringLiteral("Модель: BMW DIXI DA3 Wartburg"));
    QCOMPARE(label->pos(), origin);
    QCOMPARE(label->size(), label->sizeHint());
    // Guards against both sizes being equal only because the hint is tiny or empty.
    QVERIFY(label->width() > 100);
    QVERIFY(!label->autoFillBackground());
    QVERIFY(!label->wordWrap());
}

void WindowsTest::resizingMovesNoControl()
{
    for (QWidget* window : windows_->windows()) {
        QHash<QWidget*, QRect> before;
        // Recorded before the window is shown, so showing it must not move a control either.
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            before.insert(child, child->geometry());
        windowframe::showAsLeft(window);
        // One size smaller, one larger, then the opening size. At 300 x 300 the main window's
        // right-hand buttons, which span 280 to 460, are cut off and must still not move.
        for (QSize size : {QSize(300, 300), QSize(900, 700), QSize(500, 480)}) {
            window->resize(size);
            // Without this check a minimum size could clamp the resize, and the loop below would
            // not test the size it claims to.
            QCOMPARE(window->size(), size);
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                QCOMPARE(it.key()->geometry(), it.value());
        }
        window->hide();
    }
}

void WindowsTest::navigation_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("target");

    // openedBy holds the object name of the main window's button that opens the window; a window
    // without one gets no row. newRow() reads a C string, so the name must be null-terminated.
    for (const exhibitiontable::Window& window : exhibitiontable::windows())
        if (!window.openedBy.empty())
            QTest::newRow(window.openedBy.data())
                << text(window.openedBy) << text(window.windowClass);
}

void WindowsTest::navigation()
{
    QFETCH(QString, button);
    QFETCH(QString, target);

    windowframe::showAsLeft(FormMAIN);
    QVERIFY(QTest::qWaitForWindowActive(FormMAIN));
    QWidget* window = windowByClass(*windows_, target);
    // Created after the main window is up, so its first showing is not among the steps.
    ShowHideLog log(*windows_);

    QTest::mouseClick(FormMAIN->findChild<QPushButton*>(button), Qt::LeftButton);
    // The order differs by direction: opening hides the main window first, while going back shows
    // the main window before hiding the other.
    QCOMPARE(log.steps, (QStringList{"hide TFormMAIN", "show " + target}));
    QCOMPARE(visibleWindows(*windows_), QStringList{target});
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(window->geometry(), kClientArea);
    // The first activation focuses the window's first push button in tab order.
    auto* first = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QVERIFY(first);
    QCOMPARE(first->window(), window);
    // Button5 is the button that goes back. It may hold the first focus on TFormMOTO; on the other
    // targets a different button must come first.
    QVERIFY(first->objectName() != QLatin1String("Button5") || target == "TFormMOTO");

    log.steps.clear();
    QTest::mouseClick(window->findChild<QPushButton*>("Button5"), Qt::LeftButton);
    QCOMPARE(log.steps, (QStringList{"show TFormMAIN", "hide " + target}));
    QCOMPARE(visibleWindows(*windows_), QStringList{"TFormMAIN"});
}

void WindowsTest::windowsKeepTheirOwnPlace()
{
    windowframe::showAsLeft(FormMAIN);
    // Differs from the opening place in position and size, so the test can tell whether a window
    // takes over the other's geometry or is reset on return.
    FormMAIN->setGeometry(QRect(100, 120, 600, 500));
    QTest::mouseClick(FormMAIN->AUSA, Qt::LeftButton);
    QCOMPARE(FormUSA->geometry(), kClientArea);
    QTest::mouseClick(FormUSA->Button5, Qt::LeftButton);
    QCOMPARE(FormMAIN->geometry(), QRect(100, 120, 600, 500));
}

void WindowsTest::minimisedWindowComesBackInItsLastState_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("target");
    // The state before minimising, without the minimised flag.
    QTest::addColumn<Qt::WindowStates>("lastState");

    QTest::newRow("ГЕРМАНИЯ, normal") << "AGER"
                                      << "TFormGER" << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("ГЕРМАНИЯ, maximised") << "AGER"
                                         << "TFormGER" << Qt::WindowStates(Qt::WindowMaximized);
    QTest::newRow("МОТОЦИКЛЫ, normal") << "MOTO"
                                       << "TFormMOTO" << Qt::WindowStates(Qt::WindowNoState);
}

// Minimised, then closed from the task bar (which goes back), then opened again.
void WindowsTest::minimisedWindowComesBackInItsLastState()
{
    QFETCH(QString, button);
    QFETCH(QString, target);
    QFETCH(Qt::WindowStates, lastState);

    windowframe::showAsLeft(FormMAIN);
    auto* opener = FormMAIN->findChild<QPushButton*>(button);
    QWidget* window = windowByClass(*windows_, target);
    QTest::mouseClick(opener, Qt::LeftButton);
    window->setWindowState(lastState);
    // Minimised is added as a flag to the earlier state: maximised (2) becomes 3, and reopening
    // must clear only the minimised bit and give 2 again.
    window->setWindowState(lastState | Qt::WindowMinimized);
    // close() returns false because the window refuses the close event; the next check shows that
    // it has nevertheless gone and the main window is back.
    QVERIFY(!window->close());
    QCOMPARE(visibleWindows(*windows_), QStringList{"TFormMAIN"});

    QTest::mouseClick(opener, Qt::LeftButton);
    QCOMPARE(visibleWindows(*windows_), QStringList{target});
    QCOMPARE(window->windowState(), lastState);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void WindowsTest::closingAnotherWindowGoesBack()
{
    for (QWidget* window : windows_->windows()) {
        if (window == FormMAIN)
            continue;
        windowframe::showAsLeft(window);
        QVERIFY(!window->close());
        QCOMPARE(visibleWindows(*windows_), QStringList{"TFormMAIN"});
        // Hidden again so that, in the next round, the main window can be visible only because
        // closing brought it back.
        FormMAIN->hide();
    }
}

// Last: it tells the run to end.
void WindowsTest::closingTheMainWindowEndsTheRun()
{
    windowframe::showAsLeft(FormMAIN);
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    // The zero delay puts the close inside exec(), where ending the run can take effect.
    QTimer::singleShot(0, FormMAIN, [] { FormMAIN->close(); });
    // Fallback: if closing does not end the loop within five seconds, exec() returns 1 and the
    // comparison fails instead of the test hanging.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!FormMAIN->isVisible());
    QVERIFY(failurereport::runEnding());
}

// WindowsTest declares Q_OBJECT in a source file, so the moc output has to be included after the
// class, as the next line does.
EXHIBITION_TEST_MAIN(WindowsTest)
#include "tst_windows.moc"
