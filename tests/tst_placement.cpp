#include "project1/exhibition.h"
#include "support/probefacts.h"
#include "support/testmain.h"
#include "unit1/unit1.h"
#include "unit2/unit2.h"
#include "windowframe/windowframe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

struct Screen {
    int width;
    int height;
    double scale;
    bool framed; // whether the platform puts a frame (2 screen pixels each side) around windows

    int frameWidth() const { return framed ? int(2 / scale) : 0; }
};

// Runs the probe on the offscreen platform with one screen of this kind and returns what it
// printed, one "name: value" a line.
QMap<QString, QString> probe(const Screen& screen)
{
    QTemporaryFile settings;
    if (!settings.open())
        return {};
    const QJsonObject platform{{"synchronousWindowSystemEvents", false},
                               {"windowFrameMargins", screen.framed},
                               {"screens", QJsonArray{QJsonObject{{"name", "exhibition"},
                                                                  {"x", 0},
                                                                  {"y", 0},
                                                                  {"width", screen.width},
                                                                  {"height", screen.height},
                                                                  {"logicalDpi", 96},
                                                                  {"logicalBaseDpi", 96},
                                                                  {"dpr", 1}}}}};
    settings.write(QJsonDocument(platform).toJson());
    settings.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + settings.fileName());
    environment.insert("QT_SCALE_FACTOR", QString::number(screen.scale));
    return probeFacts(QStringLiteral(PLACEMENT_PROBE), {}, environment);
}

QRect rect(const QString& text)
{
    const QStringList parts = text.split(QRegularExpression("[, x]"));
    return parts.size() == 4
               ? QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt())
               : QRect();
}

const QSize kClientSize(500, 480);

} // namespace

Q_DECLARE_METATYPE(Screen)

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void windowsOpenOnTheirScreen_data();
    void windowsOpenOnTheirScreen();
    void maximisedWindowsComeBackMaximised_data();
    void maximisedWindowsComeBackMaximised();
};

void PlacementTest::windowsOpenOnTheirScreen_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QPoint>("opensAt"); // the client area's top-left corner, main and Germany

    // Where the window fits, it opens as designed; where not, it is moved up and left just
    // enough, frame included.
    QTest::newRow("1280x1024") << Screen{1280, 1024, 1, false} << QPoint(450, 150);
    QTest::newRow("1280x1024, framed") << Screen{1280, 1024, 1, true} << QPoint(450, 150);
    QTest::newRow("1024x600") << Screen{1024, 600, 1, false} << QPoint(450, 120);
    QTest::newRow("1024x600, framed") << Screen{1024, 600, 1, true} << QPoint(450, 118);
    QTest::newRow("800x600") << Screen{800, 600, 1, false} << QPoint(300, 120);
    QTest::newRow("800x600, framed") << Screen{800, 600, 1, true} << QPoint(298, 118);
    QTest::newRow("1280x1024 at scale 2") << Screen{1280, 1024, 2, false} << QPoint(140, 32);
    QTest::newRow("1280x1024 at scale 2, framed") << Screen{1280, 1024, 2, true} << QPoint(139, 31);
    // Smaller than the window: its top-left corner stays on the screen.
    QTest::newRow("400x300, framed") << Screen{400, 300, 1, true} << QPoint(2, 2);
}

void PlacementTest::windowsOpenOnTheirScreen()
{
    QFETCH(Screen, screen);
    QFETCH(QPoint, opensAt);

    const QMap<QString, QString> facts = probe(screen);
    QVERIFY(!facts.isEmpty());
    for (const QString window : {"main", "germany"}) {
        const QRect available = rect(facts.value(window + " screen"));
        QCOMPARE(available.size(), QSize(screen.width, screen.height) / screen.scale);
        QCOMPARE(rect(facts.value(window)), QRect(opensAt, QSize(500, 480)));
        const QRect frame = rect(facts.value(window + " frame"));
        QCOMPARE(frame.topLeft(), opensAt - QPoint(screen.frameWidth(), screen.frameWidth()));
        if (available.width() >= frame.width() && available.height() >= frame.height())
            QVERIFY2(available.contains(frame),
                     qPrintable(window + " frame " + facts.value(window + " frame")));
    }
}

void PlacementTest::maximisedWindowsComeBackMaximised_data()
{
    QTest::addColumn<bool>("mainWindow"); // the main window, or Germany
    QTest::addColumn<QPoint>("leftAt");   // where the visitor left the client area
    // Whether the window system tells the maximised geometry before the maximised state (as
    // xfwm4 does), and whether it forgets the state while the window is hidden (as metacity does).
    QTest::addColumn<bool>("geometryFirst");
    QTest::addColumn<bool>("forgottenWhileHidden");

    QTest::newRow("Germany, moved, forgotten while hidden")
        << false << QPoint(650, 250) << false << true;
    QTest::newRow("Germany, moved, geometry first") << false << QPoint(650, 250) << true << false;
    QTest::newRow("main window, geometry first, forgotten while hidden")
        << true << windowframe::clientOrigin << true << true;
}

// The window system's side is played through the window's own platform window, whose changes
// reach the widget as a window manager's do.
void PlacementTest::maximisedWindowsComeBackMaximised()
{
    QFETCH(bool, mainWindow);
    QFETCH(QPoint, leftAt);
    QFETCH(bool, geometryFirst);
    QFETCH(bool, forgottenWhileHidden);

    ExhibitionWindows windows;
    windowframe::show(FormMAIN);
    QWidget* window = FormMAIN;
    if (!mainWindow) {
        FormMAIN->AGERClick();
        window = FormGER;
    }
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWindow* platform = window->windowHandle();

    // The visitor moves the window and maximises it.
    platform->setGeometry(QRect(leftAt, kClientSize));
    QTRY_COMPARE(window->geometry(), QRect(leftAt, kClientSize));
    const QRect maximised = platform->screen()->availableGeometry();
    if (geometryFirst)
        platform->setGeometry(maximised);
    platform->setWindowStates(Qt::WindowMaximized);
    QTRY_VERIFY(window->isMaximized());
    QTRY_COMPARE(window->geometry(), maximised);

    mainWindow ? FormMAIN->AGERClick() : FormGER->Button5Click();
    QVERIFY(!window->isVisible());
    if (forgottenWhileHidden) {
        platform->setWindowStates(Qt::WindowNoState);
        QTRY_VERIFY(!window->isMaximized());
    }

    mainWindow ? FormGER->Button5Click() : FormMAIN->AGERClick();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // (The maximised size is the window system's; the desktop tests check it on X.)
    QVERIFY(window->isMaximized());
    // Un-maximised, as the frame's button does it.
    platform->setWindowStates(Qt::WindowNoState);
    QTRY_COMPARE(window->geometry(), QRect(leftAt, kClientSize));
}

EXHIBITION_TEST_MAIN(PlacementTest)
#include "tst_placement.moc"
