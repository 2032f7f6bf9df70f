#include "project1/exhibition.h"
#include "support/probefacts.h"
#include "support/testmain.h"
#include "unit1/unit1.h"
#include "unit2/unit2.h"
#include "windowframe/placememory.h"
#include "windowframe/windowframe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTest>
#include <QWindow>

#include <memory>
#include <optional>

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

// One thing that happens to a window's memory of its place.
struct Step {
    enum Kind { told, settle, hide, show, mapped, onXWayland } kind;
    QRect geometry;
    Qt::WindowStates state;
    qreal scale = 1;
    // The directions the window system shows the window maximised in.
    windowframe::Stretched stretched = {};
};

using windowframe::Stretch;
using windowframe::Stretched;
using windowframe::stretchedBothWays;

Step told(QRect geometry, Qt::WindowStates state = Qt::WindowNoState, qreal scale = 1)
{
    return {Step::told, geometry, state, scale};
}
// Told with the window system's maximise atoms, which the toolkit's state leaves out.
Step toldStretched(QRect geometry, Stretched stretched, Qt::WindowStates state = {})
{
    return {Step::told, geometry, state, 1, stretched};
}
Step hide(QRect geometry, Qt::WindowStates state = Qt::WindowNoState, Stretched stretched = {})
{
    return {Step::hide, geometry, state, 1, stretched};
}
const Step settle{Step::settle, {}, {}};
const Step show{Step::show, {}, {}};
// The window manager has mapped the window shown again (its first expose).
const Step mapped{Step::mapped, {}, {}};
// The window manager is a Wayland compositor's, on XWayland.
const Step onXWayland{Step::onXWayland, {}, {}};

// Plays one step on the memory; a settle's correction, if any, is returned.
std::optional<windowframe::PlaceMemory::Correction> replay(windowframe::PlaceMemory& memory,
                                                           const Step& step)
{
    switch (step.kind) {
    case Step::told:
        memory.told(step.geometry, step.state, step.scale, step.stretched);
        break;
    case Step::settle:
        return memory.settle();
    case Step::hide:
        memory.hide(step.geometry, step.state, step.scale, step.stretched);
        break;
    case Step::show:
        memory.show(memory.normalGeometry());
        break;
    case Step::mapped:
        memory.mapped();
        break;
    case Step::onXWayland:
        memory.setUnmaximisesToWhereMapped(true);
        break;
    }
    return std::nullopt;
}

constexpr Qt::WindowStates maximisedState = Qt::WindowMaximized;
const QRect left(650, 250, 500, 480);
const QRect maximised(0, 24, 1280, 1000);

} // namespace

Q_DECLARE_METATYPE(Screen)
Q_DECLARE_METATYPE(std::vector<Step>)
Q_DECLARE_METATYPE(windowframe::Stretched)

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void windowsOpenOnTheirScreen_data();
    void windowsOpenOnTheirScreen();
    void maximisedWindowsComeBackMaximised_data();
    void maximisedWindowsComeBackMaximised();
    void memoryTakesWhatSettled_data();
    void memoryTakesWhatSettled();
    void stretchedWindowsComeBackStretched_data();
    void stretchedWindowsComeBackStretched();
    void askedAgainOnceMapped_data();
    void askedAgainOnceMapped();
    void fittedToScreens_data();
    void fittedToScreens();
    void placeToShowAgain_data();
    void placeToShowAgain();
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
        // Put there at once, with the frame the main window was given: never moved after it
        // appears.
        if (window == "germany")
            QCOMPARE(rect(facts.value("germany as shown")), QRect(opensAt, QSize(500, 480)));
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
    // Whether the state comes a moment after the geometry, once the program had the event loop.
    QTest::addColumn<bool>("stateLater");

    QTest::newRow("Germany, moved, forgotten while hidden")
        << false << QPoint(650, 250) << false << true << false;
    QTest::newRow("Germany, moved, geometry first")
        << false << QPoint(650, 250) << true << false << false;
    QTest::newRow("Germany, moved, geometry first, the state a moment later")
        << false << QPoint(650, 250) << true << false << true;
    QTest::newRow("main window, geometry first, forgotten while hidden")
        << true << windowframe::clientOrigin << true << true << false;
}

// The window system's side is played through the window's own platform window, whose changes
// reach the widget as a window manager's do.
void PlacementTest::maximisedWindowsComeBackMaximised()
{
    QFETCH(bool, mainWindow);
    QFETCH(QPoint, leftAt);
    QFETCH(bool, geometryFirst);
    QFETCH(bool, forgottenWhileHidden);
    QFETCH(bool, stateLater);

    ExhibitionWindows windows;
    windowframe::showAsLeft(FormMAIN);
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
    // The visitor maximises it later, once what the window system told has been taken in: some
    // Qt releases deliver the new geometry at once, before the event loop has run.
    QCoreApplication::processEvents();
    const QRect maximised = platform->screen()->availableGeometry();
    if (geometryFirst)
        platform->setGeometry(maximised);
    if (stateLater)
        QCoreApplication::processEvents();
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

void PlacementTest::memoryTakesWhatSettled_data()
{
    QTest::addColumn<std::vector<Step>>("steps"); // after the window was put at `left`
    QTest::addColumn<QRect>("normal");
    QTest::addColumn<Qt::WindowStates>("state");
    QTest::addColumn<QList<QRect>>("givenBack"); // the geometries the window is given, in turn

    const std::vector<Step> maximisedAndShownAgain{told(maximised, maximisedState), settle,
                                                   hide(maximised, maximisedState), show,
                                                   told(maximised, maximisedState), settle};
    // `before`, then maximised, hidden, shown again, then `more`.
    auto around = [&](std::vector<Step> before, std::vector<Step> more) {
        std::vector<Step> steps = std::move(before);
        steps.insert(steps.end(), maximisedAndShownAgain.begin(), maximisedAndShownAgain.end());
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    auto then = [&](std::vector<Step> more) { return around({}, std::move(more)); };
    const QRect elsewhere(730, 387, 320, 127);

    QTest::newRow("moved, resized, then hidden")
        << std::vector<Step>{told(QRect(100, 100, 500, 480)), settle,
                             hide(QRect(100, 100, 700, 560))}
        << QRect(100, 100, 700, 560) << Qt::WindowStates() << QList<QRect>{};
    // xfwm4 tells steps on the way and the maximised geometry before the maximised state.
    QTest::newRow("steps on the way to maximised")
        << std::vector<Step>{told(QRect(5, 29, 1270, 990)), told(maximised),
                             told(maximised, maximisedState), settle}
        << left << maximisedState << QList<QRect>{};
    QTest::newRow("maximised, shown again, un-maximised as it was")
        << then({told(left), settle}) << left << Qt::WindowStates() << QList<QRect>{};
    // mutter 48 gives the frame's height to the title bar.
    QTest::newRow("shown again, un-maximised a title bar short")
        << then({told(QRect(650, 289, 500, 441)), settle, told(left), settle}) << left
        << Qt::WindowStates() << QList<QRect>{left};
    // The same after a maximise in one direction.
    const QRect tall(650, 22, 500, 1002);
    QTest::newRow("shown again maximised vertically, un-maximised a title bar short")
        << std::vector<Step>{toldStretched(tall, Stretch::vertically),
                             settle,
                             hide(tall, {}, Stretch::vertically),
                             show,
                             toldStretched(tall, Stretch::vertically),
                             settle,
                             told(QRect(650, 289, 500, 441)),
                             settle,
                             told(left),
                             settle}
        << left << Qt::WindowStates() << QList<QRect>{left};
    // mutter 43 tells the normal state first, then moves the window to a place of its own.
    QTest::newRow("shown again, un-maximised in two steps elsewhere")
        << then({told(maximised), settle, told(elsewhere), settle, told(left), settle}) << left
        << Qt::WindowStates() << QList<QRect>{left, left};
    QTest::newRow("shown again, a window manager that will not give it back")
        << then({told(elsewhere), settle, told(elsewhere), settle, told(elsewhere), settle,
                 told(elsewhere), settle})
        << elsewhere << Qt::WindowStates() << QList<QRect>{left, left, left};
    // Closed while minimised and opened again before the window manager let go of it: the
    // visitor's un-maximise stands, and so does every later state.
    const std::vector<Step> closedWhileMinimised{
        told(maximised, maximisedState),
        settle,
        told(maximised, maximisedState | Qt::WindowMinimized),
        settle,
        hide(maximised, maximisedState | Qt::WindowMinimized),
        show};
    auto closedWhileMinimisedThen = [&](std::vector<Step> more) {
        std::vector<Step> steps = closedWhileMinimised;
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    QTest::newRow("closed while minimised, shown maximised, un-maximised once")
        << closedWhileMinimisedThen({told(maximised, maximisedState), settle, told(left), settle})
        << left << Qt::WindowStates() << QList<QRect>{};
    // mutter tells the maximised state before the maximised geometry.
    QTest::newRow("closed while minimised, its own state told first, then left to the visitor")
        << closedWhileMinimisedThen({told(left, maximisedState), settle, told(left), settle,
                                     told(maximised, maximisedState), settle, told(elsewhere),
                                     settle})
        << elsewhere << Qt::WindowStates() << QList<QRect>{};
    // A visitor's drag off the maximised place keeps the normal size.
    const QRect dragged(200, 40, 500, 480);
    QTest::newRow("shown again maximised, dragged off by the visitor")
        << then({told(dragged), settle}) << dragged << Qt::WindowStates() << QList<QRect>{};
    // xfwm4 and mutter 48 show a window they are asked to show maximised in the normal state for
    // a moment; mutter 48 then un-maximises it a title bar short.
    QTest::newRow("shown again maximised, normal for a moment, maximised, un-maximised short")
        << std::vector<Step>{told(maximised, maximisedState),
                             settle,
                             hide(maximised, maximisedState),
                             show,
                             told(left),
                             settle,
                             told(maximised, maximisedState),
                             settle,
                             told(QRect(650, 289, 500, 441)),
                             settle,
                             told(left),
                             settle}
        << left << Qt::WindowStates() << QList<QRect>{left};
    // mutter's Wayland session maps a window given the maximise as a normal one, as large as it
    // was withdrawn or at the work area's corner, maximises it once asked again, and
    // un-maximises it to that, or to a size of its own.
    auto mappedNormalAt = [&](QRect mappedAt, std::vector<Step> more) {
        std::vector<Step> steps{told(maximised, maximisedState),
                                settle,
                                hide(maximised, maximisedState),
                                show,
                                told(mappedAt),
                                mapped,
                                settle};
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    QTest::newRow("shown again maximised, mapped normal as withdrawn, un-maximised to that")
        << mappedNormalAt(maximised, {told(maximised, maximisedState), settle, told(maximised),
                                      settle, told(left), settle})
        << left << Qt::WindowStates() << QList<QRect>{left};
    // mutter writes the window's state after mapping it, which tells the mapping again.
    QTest::newRow("shown again maximised, mapped normal as withdrawn, told so twice")
        << mappedNormalAt(maximised, {told(maximised), settle, told(maximised), settle,
                                      told(maximised, maximisedState), settle,
                                      told(QRect(160, 123, 960, 729)), settle, told(left), settle})
        << left << Qt::WindowStates() << QList<QRect>{left};
    QTest::newRow("shown again maximised, mapped normal in the corner, un-maximised elsewhere")
        << mappedNormalAt(QRect(maximised.topLeft(), left.size()),
                          {told(maximised, maximisedState), settle, told(QRect(160, 123, 960, 729)),
                           settle, told(left), settle})
        << left << Qt::WindowStates() << QList<QRect>{left};
    // xfwm4 may show a window it was given the maximise for in the normal state, where it is
    // the visitor's to move once mapped.
    QTest::newRow("shown again maximised, shown normal, moved by the visitor")
        << mappedNormalAt(left, {told(dragged), settle}) << dragged << Qt::WindowStates()
        << QList<QRect>{};
    QTest::newRow("shown again maximised, un-maximised where it was mapped (mutter 50)")
        << around({onXWayland},
                  {told(QRect(maximised.topLeft(), left.size())), settle, told(left), settle})
        << left << Qt::WindowStates() << QList<QRect>{left};
    // On an X server of its own, the window manager's un-maximise to the normal geometry may be
    // left out where the toolkit takes in the drag that followed it together with it.
    QTest::newRow("shown again maximised, un-maximised and dragged into the corner, on X")
        << then({told(QRect(maximised.topLeft(), left.size())), settle})
        << QRect(maximised.topLeft(), left.size()) << Qt::WindowStates() << QList<QRect>{};
    // A program kept from its events takes in the un-maximise and the visitor's drag together.
    QTest::newRow("shown again maximised, un-maximised and dragged into the corner at once")
        << then({told(left), told(QRect(maximised.topLeft(), left.size())), settle})
        << QRect(maximised.topLeft(), left.size()) << Qt::WindowStates() << QList<QRect>{};
    QTest::newRow("shown again maximised, un-maximised and resized at once")
        << then({told(left), told(QRect(left.topLeft(), QSize(600, 500))), settle})
        << QRect(left.topLeft(), QSize(600, 500)) << Qt::WindowStates() << QList<QRect>{};
    // kwin may tell a window closed while minimised maximised at its normal geometry, then the
    // normal state there, then un-maximise it to a size of its own.
    QTest::newRow("closed while minimised, maximised at its normal size, un-maximised elsewhere")
        << closedWhileMinimisedThen({told(left, maximisedState), settle, told(left),
                                     told(QRect(left.topLeft(), QSize(853, 641))), settle})
        << left << Qt::WindowStates() << QList<QRect>{left};
    QTest::newRow("closed while minimised, maximised at its normal size, normal, then elsewhere")
        << closedWhileMinimisedThen({told(left, maximisedState), settle, told(left), settle,
                                     told(QRect(left.topLeft(), QSize(853, 641))), settle})
        << left << Qt::WindowStates() << QList<QRect>{left};
    QTest::newRow("shown again maximised, a window manager that never maximises it")
        << mappedNormalAt(elsewhere,
                          {told(elsewhere), settle, told(elsewhere), settle, told(dragged), settle})
        << dragged << Qt::WindowStates() << QList<QRect>{};
    QTest::newRow("maximised and un-maximised without hiding: the window manager's place")
        << std::vector<Step>{told(maximised, maximisedState), settle, told(elsewhere), settle}
        << elsewhere << Qt::WindowStates() << QList<QRect>{};
    // Snapped into the work area's corner: its place is the maximised one's.
    const QRect corner(maximised.topLeft(), left.size());
    QTest::newRow("tiled into the corner, maximised, shown again, un-maximised")
        << around({told(corner), settle}, {told(corner), settle}) << corner << Qt::WindowStates()
        << QList<QRect>{};
    // A program kept from its events takes in a move and what followed it together.
    QTest::newRow("moved and maximised before it settled, shown again, un-maximised")
        << around({told(corner), told(maximised)}, {told(corner), settle}) << corner
        << Qt::WindowStates() << QList<QRect>{};
    QTest::newRow("moved and minimised before it settled, then hidden")
        << std::vector<Step>{told(corner), told(corner, Qt::WindowMinimized),
                             hide(corner, Qt::WindowMinimized)}
        << corner << Qt::WindowStates() << QList<QRect>{};
    QTest::newRow("minimised while maximised, hidden as an icon")
        << std::vector<Step>{told(maximised, maximisedState), settle,
                             told(maximised, Qt::WindowMinimized), settle,
                             hide(maximised, Qt::WindowMinimized)}
        << left << maximisedState << QList<QRect>{};
    QTest::newRow("maximised and minimised at once, then hidden")
        << std::vector<Step>{told(maximised, maximisedState),
                             hide(maximised, maximisedState | Qt::WindowMinimized)}
        << left << maximisedState << QList<QRect>{};
    // The window system keeps the size in screen pixels; the program keeps its own.
    QTest::newRow("moved onto a screen of scale 1.5")
        << std::vector<Step>{told(QRect(1500, 167, 333, 320), {}, 1.5), settle,
                             told(QRect(1500, 167, 500, 480), {}, 1.5), settle}
        << QRect(1500, 167, 500, 480) << Qt::WindowStates()
        << QList<QRect>{QRect(1500, 167, 500, 480)};
    QTest::newRow("resized on a screen of scale 1.5")
        << std::vector<Step>{told(QRect(1500, 167, 333, 320), {}, 1.5), settle,
                             told(QRect(1500, 167, 500, 480), {}, 1.5), settle,
                             told(QRect(1500, 167, 400, 400), {}, 1.5), settle}
        << QRect(1500, 167, 400, 400) << Qt::WindowStates()
        << QList<QRect>{QRect(1500, 167, 500, 480)};
    // As mutter 48 reparents a window shown again on a screen of scale 1.5, the toolkit may take
    // it for one at the frame's corner, on the screen of scale 1, as large in screen pixels.
    const QRect onScaled(1500, 167, 500, 480);
    QTest::newRow("shown again on a screen of scale 1.5, told the frame's corner at scale 1")
        << std::vector<Step>{told(QRect(1500, 167, 333, 320), {}, 1.5),
                             settle,
                             told(onScaled, {}, 1.5),
                             settle,
                             Step{Step::hide, onScaled, {}, 1.5},
                             show,
                             told(QRect(0, 0, 750, 720)),
                             settle,
                             told(onScaled, {}, 1.5),
                             settle,
                             mapped,
                             told(onScaled, {}, 1.5),
                             settle}
        << onScaled << Qt::WindowStates() << QList<QRect>{onScaled};
    QTest::newRow("shown again, put elsewhere by the window manager as it maps it")
        << std::vector<Step>{hide(left),      show,  told(elsewhere), settle, mapped,
                             told(elsewhere), settle}
        << elsewhere << Qt::WindowStates() << QList<QRect>{};
    QTest::newRow("shown again and hidden before it was mapped")
        << std::vector<Step>{hide(left), show, told(elsewhere), settle, hide(elsewhere)} << left
        << Qt::WindowStates() << QList<QRect>{};
}

// The window system's side is played as a table of what it tells; what the memory gives back
// is what the window would be set to.
void PlacementTest::memoryTakesWhatSettled()
{
    QFETCH(std::vector<Step>, steps);
    QFETCH(QRect, normal);
    QFETCH(Qt::WindowStates, state);
    QFETCH(QList<QRect>, givenBack);

    windowframe::PlaceMemory memory(left, 1);
    QList<QRect> given;
    for (const Step& step : steps) {
        if (const auto correction = replay(memory, step))
            given.append(correction->geometry);
    }
    QCOMPARE(given, givenBack);
    QCOMPARE(memory.normalGeometry(), normal);
    QCOMPARE(memory.state(), state);
}

void PlacementTest::stretchedWindowsComeBackStretched_data()
{
    QTest::addColumn<std::vector<Step>>("steps"); // after the window was put at `left`
    QTest::addColumn<Stretched>("shownIn");       // what it is shown again maximised in
    QTest::addColumn<QRect>("normal");            // its normal geometry at the end
    QTest::addColumn<QRect>("tile");              // the tile it is shown again in, if any

    const Stretched vertically(Stretch::vertically);
    const Stretched horizontally(Stretch::horizontally);
    // openbox; mutter and metacity give a vertical tile the same atom alone.
    const QRect tall(650, 22, 500, 1002);
    const QRect tiledLeft(0, 24, 640, 1000);
    const QRect wide(0, 250, 1280, 480);
    QTest::newRow("maximised vertically")
        << std::vector<Step>{toldStretched(tall, vertically), settle, hide(tall, {}, vertically),
                             show}
        << vertically << left << QRect();
    // xfwm4 tells the tall geometry before the atom.
    QTest::newRow("maximised vertically, the geometry told before the atom")
        << std::vector<Step>{told(tall), toldStretched(tall, vertically), settle,
                             hide(tall, {}, vertically), show}
        << vertically << left << QRect();
    QTest::newRow("maximised horizontally")
        << std::vector<Step>{toldStretched(wide, horizontally), settle,
                             hide(wide, {}, horizontally), show}
        << horizontally << left << QRect();
    QTest::newRow("maximised vertically, then fully")
        << std::vector<Step>{toldStretched(tall, vertically),
                             settle,
                             toldStretched(maximised, stretchedBothWays, maximisedState),
                             settle,
                             hide(maximised, maximisedState, stretchedBothWays),
                             show}
        << stretchedBothWays << left << QRect();
    // The atoms of both directions are the full maximise, whatever the toolkit has told so far.
    QTest::newRow("maximised fully, the atoms told before the state")
        << std::vector<Step>{toldStretched(maximised, stretchedBothWays), settle,
                             hide(maximised, {}, stretchedBothWays), show}
        << stretchedBothWays << left << QRect();
    QTest::newRow("tiled to the left half by the atom of a vertical maximise")
        << std::vector<Step>{toldStretched(tiledLeft, vertically), settle,
                             hide(tiledLeft, {}, vertically), show}
        << vertically << left << tiledLeft;
    // kwin and xfwm4: a tile is only a geometry, the visitor's place.
    QTest::newRow("tiled to the left half, no atom")
        << std::vector<Step>{told(tiledLeft), settle, hide(tiledLeft), show} << Stretched()
        << tiledLeft << QRect();
    QTest::newRow("maximised vertically, minimised, hidden as an icon")
        << std::vector<Step>{toldStretched(tall, vertically),
                             settle,
                             toldStretched(tall, vertically, Qt::WindowMinimized),
                             settle,
                             hide(tall, Qt::WindowMinimized, vertically),
                             show}
        << vertically << left << QRect();
    QTest::newRow("shown again maximised vertically, un-maximised, moved, hidden")
        << std::vector<Step>{toldStretched(tall, vertically),
                             settle,
                             hide(tall, {}, vertically),
                             show,
                             toldStretched(tall, vertically),
                             settle,
                             told(left),
                             settle,
                             told(QRect(300, 200, 500, 480)),
                             settle,
                             hide(QRect(300, 200, 500, 480)),
                             show}
        << Stretched() << QRect(300, 200, 500, 480) << QRect();
    QTest::newRow("shown again in the tile, un-maximised, hidden")
        << std::vector<Step>{toldStretched(tiledLeft, vertically),
                             settle,
                             hide(tiledLeft, {}, vertically),
                             show,
                             toldStretched(tiledLeft, vertically),
                             settle,
                             told(left),
                             settle,
                             hide(left),
                             show}
        << Stretched() << left << QRect();
    // Minimised from the tile, the icon keeps where it was.
    QTest::newRow("tiled, minimised, hidden as an icon")
        << std::vector<Step>{toldStretched(tiledLeft, vertically),
                             settle,
                             toldStretched(tiledLeft, vertically, Qt::WindowMinimized),
                             settle,
                             hide(tiledLeft, Qt::WindowMinimized, vertically),
                             show}
        << vertically << left << tiledLeft;
}

// What the memory gives the window to be shown again in: the directions it was left maximised
// in, and the normal geometry it un-maximises to.
void PlacementTest::stretchedWindowsComeBackStretched()
{
    QFETCH(std::vector<Step>, steps);
    QFETCH(Stretched, shownIn);
    QFETCH(QRect, normal);
    QFETCH(QRect, tile);

    windowframe::PlaceMemory memory(left, 1);
    Stretched lastShownIn;
    for (const Step& step : steps) {
        QVERIFY(!replay(memory, step));
        if (step.kind == Step::show)
            lastShownIn = memory.stretched();
    }
    QCOMPARE(lastShownIn, shownIn);
    QCOMPARE(memory.normalGeometry(), normal);
    QCOMPARE(memory.tile().value_or(QRect()), tile);
    QCOMPARE(bool(memory.state() & Qt::WindowMaximized), shownIn == stretchedBothWays);
}

void PlacementTest::askedAgainOnceMapped_data()
{
    using windowframe::Stretch;
    using windowframe::Stretched;
    using windowframe::stretchedBothWays;
    QTest::addColumn<Stretched>("given");
    QTest::addColumn<QRect>("column"); // whose x and width it is to be shown over
    QTest::addColumn<Stretched>("shown");
    QTest::addColumn<QRect>("mapped");
    QTest::addColumn<Stretched>("askedFor");
    QTest::addColumn<bool>("askedForTheColumn");

    const Stretched none;
    const Stretched vertically(Stretch::vertically);
    const Stretched horizontally(Stretch::horizontally);
    // The normal geometry is 650,250 500x480 on a work area of 1280x985.
    const QRect normal(650, 250, 500, 480);
    const QRect tile(0, 250, 640, 480);
    QTest::newRow("maximised as given") << stretchedBothWays << normal << stretchedBothWays
                                        << QRect(0, 0, 1280, 985) << none << false;
    QTest::newRow("mapped normal though given the maximise (mutter's Wayland session)")
        << stretchedBothWays << normal << none << normal << stretchedBothWays << false;
    QTest::newRow("mapped normal though given a vertical maximise")
        << vertically << normal << none << normal << vertically << false;
    // A window manager that takes another request for a way it has maximised the window in
    // for an un-maximise is not asked again.
    QTest::newRow("mapped maximised one of the two ways given")
        << stretchedBothWays << normal << vertically << QRect(650, 0, 500, 985) << none << false;
    QTest::newRow("maximised vertically over its normal column")
        << vertically << normal << vertically << QRect(650, 0, 500, 985) << none << false;
    QTest::newRow("maximised vertically as wide as the tile it was left in (mutter 48)")
        << vertically << normal << vertically << QRect(640, 0, 640, 985) << none << true;
    QTest::newRow("left in a tile, mapped over its normal column")
        << vertically << tile << vertically << QRect(650, 0, 500, 985) << none << true;
    QTest::newRow("left in a tile, mapped as wide as it, pushed onto the screen (mutter 48)")
        << vertically << tile << vertically << QRect(640, 0, 640, 985) << none << true;
    QTest::newRow("left in a tile, mapped in it")
        << vertically << tile << vertically << QRect(0, 0, 640, 985) << none << false;
    QTest::newRow("maximised horizontally, wider than its column as it is to be")
        << horizontally << normal << horizontally << QRect(0, 250, 1280, 480) << none << false;
    QTest::newRow("fully maximised, as large as a tile")
        << stretchedBothWays << normal << stretchedBothWays << QRect(0, 0, 640, 985) << none
        << false;
}

void PlacementTest::askedAgainOnceMapped()
{
    QFETCH(windowframe::Stretched, given);
    QFETCH(QRect, column);
    QFETCH(windowframe::Stretched, shown);
    QFETCH(QRect, mapped);
    QFETCH(windowframe::Stretched, askedFor);
    QFETCH(bool, askedForTheColumn);

    QCOMPARE(windowframe::stillToAskFor(given, shown), askedFor);
    const std::optional<QRect> asked = windowframe::columnToAskFor(column, mapped, shown);
    QCOMPARE(asked.has_value(), askedForTheColumn);
    if (asked)
        QCOMPARE(*asked, column);
}

void PlacementTest::fittedToScreens_data()
{
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QList<QRect>>("available");
    QTest::addColumn<QRect>("fitted");

    const QRect one(0, 0, 1280, 1024);
    const QRect right(1280, 0, 1280, 1024);
    // 5 pixels each side, a title bar of 20
    QTest::newRow("fits") << QRect(450, 150, 500, 480) << QList<QRect>{one}
                          << QRect(450, 150, 500, 480);
    QTest::newRow("across two screens")
        << QRect(1000, 150, 500, 480) << QList<QRect>{one, right} << QRect(1000, 150, 500, 480);
    QTest::newRow("its screen gone")
        << QRect(1750, 250, 500, 480) << QList<QRect>{one} << QRect(775, 250, 500, 480);
    QTest::newRow("mostly on the right-hand screen, under a panel at its top")
        << QRect(1200, 20, 500, 480) << QList<QRect>{one, right.adjusted(0, 40, 0, 0)}
        << QRect(1285, 60, 500, 480);
    QTest::newRow("the screen shrunk")
        << QRect(450, 150, 500, 480) << QList<QRect>{QRect(0, 0, 1024, 600)}
        << QRect(450, 115, 500, 480);
    QTest::newRow("above and left of the screen")
        << QRect(-100, -50, 500, 480) << QList<QRect>{one} << QRect(5, 20, 500, 480);
    QTest::newRow("beside a panel")
        << QRect(10, 150, 500, 480) << QList<QRect>{QRect(60, 0, 1220, 1024)}
        << QRect(65, 150, 500, 480);
    QTest::newRow("larger than the screen: its corner on it")
        << QRect(100, 100, 500, 480) << QList<QRect>{QRect(0, 0, 400, 300)}
        << QRect(5, 20, 500, 480);
    QTest::newRow("off every screen: the closest")
        << QRect(3000, 100, 500, 480) << QList<QRect>{one, right} << QRect(2055, 100, 500, 480);
    QTest::newRow("no screens") << QRect(3000, 100, 500, 480) << QList<QRect>{}
                                << QRect(3000, 100, 500, 480);
}

void PlacementTest::fittedToScreens()
{
    QFETCH(QRect, client);
    QFETCH(QList<QRect>, available);
    QFETCH(QRect, fitted);

    QCOMPARE(windowframe::fittedToScreens(client, QMargins(5, 20, 5, 5), available), fitted);
}

void PlacementTest::placeToShowAgain_data()
{
    QTest::addColumn<QRect>("remembered");
    QTest::addColumn<QList<QRect>>("whenLeft");
    QTest::addColumn<QRect>("shownAt");

    const QList<QRect> now{QRect(0, 0, 1280, 1024).adjusted(0, 21, 0, 0)};
    // Tiled into the work area's corner, the frame's border just off it.
    QTest::newRow("in the corner, the screens as they were")
        << QRect(0, 21, 700, 560) << now << QRect(0, 21, 700, 560);
    QTest::newRow("in the corner, a panel added since")
        << QRect(0, 21, 700, 560) << QList<QRect>{QRect(0, 0, 1280, 1024)}
        << QRect(5, 41, 700, 560);
    // Where the window manager left it after a monitor went, mostly off the screen.
    QTest::newRow("the client area off the screens as they were")
        << QRect(1231, 250, 500, 480) << now << QRect(775, 250, 500, 480);
}

void PlacementTest::placeToShowAgain()
{
    QFETCH(QRect, remembered);
    QFETCH(QList<QRect>, whenLeft);
    QFETCH(QRect, shownAt);

    const QList<QRect> now{QRect(0, 0, 1280, 1024).adjusted(0, 21, 0, 0)};
    QCOMPARE(windowframe::placeToShowAgain(remembered, QMargins(5, 20, 5, 5), now, whenLeft),
             shownAt);
}

EXHIBITION_TEST_MAIN(PlacementTest)
#include "tst_placement.moc"
