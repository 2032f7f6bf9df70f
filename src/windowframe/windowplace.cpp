#include "windowframe/windowplace.h"

#include "windowframe/netwmstate.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace windowframe {
namespace {

// What each window is told, left as and given back: QT_LOGGING_RULES="virdelon.windowplace=true".
Q_LOGGING_CATEGORY(placeLog, "virdelon.windowplace", QtWarningMsg)

// The frame the window manager last put around a window of the program. Every window has the
// same kind of frame, so a window not yet shown is placed with the frame of one that was.
QMargins learnedFrame;

QMargins frameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle && handle->isVisible() ? handle->frameMargins() : QMargins();
}

QRect availableAt(QPoint point, const QWidget* window)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

QVector<QRect> availableAreas()
{
    QVector<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

// Whether the toolkit takes the window for one on the screen its geometry lies on. Where it does
// not, the geometry it tells is at the other screen's scale. As mutter 48 reparents a window shown
// again on a monitor of scale 1.5, Qt may take it for one on the monitor of scale 1 where the
// frame was made, and keep that until the window is moved.
bool onItsOwnScreen(const QWidget* window)
{
    const QScreen* under = QGuiApplication::screenAt(window->geometry().center());
    return !under || under == window->screen();
}

} // namespace

WindowPlace::WindowPlace(QWidget* window, QPoint origin)
    : QObject(window), window_(window), origin_(origin), memory_(QRect(), 1)
{
    placeToOpen(learnedFrame);
    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(0);
    connect(&settleTimer_, &QTimer::timeout, this, &WindowPlace::settle);
    window->installEventFilter(this);
}

WindowPlace* WindowPlace::of(QWidget* window)
{
    return window->findChild<WindowPlace*>(QString(), Qt::FindDirectChildrenOnly);
}

qreal WindowPlace::scale() const
{
    return window_->devicePixelRatioF();
}

void WindowPlace::tell()
{
    memory_.told(window_->geometry(), window_->windowState(), scale());
    settleTimer_.start();
}

// Some window managers (xfwm4) tell a window they maximise its new geometry, and steps on the
// way to it, before its new state. What they tell together arrives together; a round trip to the
// window system makes sure it has all arrived before the window's geometry is taken for the
// one it was left with.
void WindowPlace::settle()
{
    if (settling_)
        return;
    const QPointer<WindowPlace> self(this);
    settling_ = true;
    QGuiApplication::sync();
    if (!self)
        return;
    settling_ = false;
    if (settleTimer_.isActive() || !window_->isVisible())
        return; // told more meanwhile: settles again once that has arrived
    if (!onItsOwnScreen(window_)) {
        qCDebug(placeLog) << window_->objectName() << "at" << window_->geometry()
                          << "taken for one on another screen: passed over";
        return;
    }
    const QRect normal = memory_.normalGeometry();
    const Stretched shown = stretched();
    checkColumn(shown);
    memory_.told(window_->geometry(), window_->windowState(), scale(), shown);
    // Only for the log: nothing is built while it is off.
    const QString before = placeLog().isDebugEnabled() ? memory_.phase() : QString();
    const std::optional<PlaceMemory::Correction> correction = memory_.settle();
    qCDebug(placeLog) << window_->objectName() << "settled at" << window_->geometry()
                      << window_->windowState() << shown << "normal" << memory_.normalGeometry()
                      << "given back" << (correction ? correction->geometry : QRect()) << before;
    noteAreasIfMoved(normal);
    if (correction)
        window_->setGeometry(correction->geometry);
}

Stretched WindowPlace::stretched() const
{
    return netwmstate::maximised(window_).value_or(Stretched());
}

void WindowPlace::leave()
{
    settleTimer_.stop();
    columnToCheck_.reset();
    const QRect normalBefore = memory_.normalGeometry();
    const Stretched shown = stretched();
    if (onItsOwnScreen(window_))
        memory_.hide(window_->geometry(), window_->windowState(), scale(), shown);
    else
        memory_.hide(normalBefore, window_->windowState(), memory_.scale(), shown);
    qCDebug(placeLog) << window_->objectName() << "left at" << window_->geometry()
                      << window_->windowState() << shown << "normal" << memory_.normalGeometry();
    noteAreasIfMoved(normalBefore);
}

void WindowPlace::noteAreasIfMoved(QRect normalBefore)
{
    if (memory_.normalGeometry() != normalBefore)
        areasSeen_ = availableAreas();
}

QRect WindowPlace::openingGeometry(QMargins frame) const
{
    const QSize size = window_->size();
    return QRect(fittedClientOrigin(origin_, size, frame, availableAt(origin_, window_)), size);
}

void WindowPlace::placeToOpen(QMargins frame)
{
    opening_ = openingGeometry(frame);
    openingFrame_ = frame;
    window_->setGeometry(*opening_);
    memory_.place(*opening_, scale());
    areasSeen_ = availableAreas();
}

void WindowPlace::restore()
{
    if (window_->isVisible())
        return;
    settleTimer_.stop();
    // Otherwise a window closed while minimised is mapped by the toolkit at the first change made
    // to it below, before it holds what it is to be mapped as.
    netwmstate::forgetMinimised(window_);
    if (opening_ && memory_.normalGeometry() == *opening_ && memory_.state() == Qt::WindowNoState &&
        !memory_.stretched()) {
        // Never moved: opens where it would open now.
        placeToOpen(learnedFrame);
    } else {
        opening_.reset();
        const QVector<QRect> areas = availableAreas();
        const QRect normal =
            placeToShowAgain(memory_.normalGeometry(), learnedFrame, areas, areasSeen_);
        // Asked of the X server the first time a window is shown again, not at start-up.
        memory_.setUnmaximisesToWhereMapped(netwmstate::onXWayland());
        memory_.show(normal);
        areasSeen_ = areas;
        // setGeometry drops the maximised state; it is set again below, so that the window
        // manager maps the window maximised and knows the normal geometry to return to.
        window_->setGeometry(normal);
        // The widget gives a hidden window its geometry only as it is shown; the toolkit's window,
        // and through it the window system, have it from now.
        if (QWindow* handle = window_->windowHandle())
            handle->setGeometry(normal);
    }
    qCDebug(placeLog) << window_->objectName() << "shown again at" << memory_.normalGeometry()
                      << memory_.state() << memory_.stretched();
    netwmstate::setBeforeMap(window_, memory_.stretched());
    window_->setWindowState(memory_.state());
    toCheckOnMap_.reset();
    columnToCheck_.reset();
    awaitingMap_ = !opening_;
    if (memory_.stretched())
        toCheckOnMap_ = MapCheck{memory_.stretched(), columnToShowIn()};
}

// A tile comes back as a tile, where it still lies on the screens; the window manager is given
// the normal geometry to map the window over, which it un-maximises to.
QRect WindowPlace::columnToShowIn() const
{
    const QRect normal = memory_.normalGeometry();
    const std::optional<QRect> tile = memory_.tile();
    if (!tile)
        return normal;
    const QRect column(tile->x(), normal.y(), tile->width(), normal.height());
    return fittedToScreens(column, QMargins(), availableAreas()) == column ? column : normal;
}

// The first expose of a window shown again: what it is told from now on is where it is.
void WindowPlace::mappedAgain()
{
    awaitingMap_ = false;
    if (toCheckOnMap_) {
        checkMapped();
        return;
    }
    memory_.mapped();
    qCDebug(placeLog) << window_->objectName() << "mapped at" << window_->geometry();
    tell(); // what it was told on the way was passed over
}

// Once, as the window manager shows the window it has just mapped, before the visitor can have
// done anything to it: where it has not taken what the window was given, it is asked again.
void WindowPlace::checkMapped()
{
    const MapCheck check = *std::exchange(toCheckOnMap_, std::nullopt);
    memory_.mapped();
    const Stretched shown = stretched();
    const Stretched toAsk = stillToAskFor(check.given, shown);
    qCDebug(placeLog) << window_->objectName() << "mapped at" << window_->geometry() << shown
                      << "asked for" << toAsk;
    netwmstate::askFor(window_, toAsk);
    columnToCheck_ = check.column;
    checkColumn(shown);
    // On a loaded machine mutter 48 may map a window given the vertical maximise normal and
    // maximise it a moment later: its column is looked at then.
    if (check.given != Stretch::vertically)
        columnToCheck_.reset();
}

// Where the window is shown maximised, the column it is to be shown over is looked at, once.
void WindowPlace::checkColumn(Stretched shown)
{
    if (!columnToCheck_ || !shown)
        return;
    const QRect wanted = *std::exchange(columnToCheck_, std::nullopt);
    const std::optional<QRect> column = columnToAskFor(wanted, window_->geometry(), shown);
    qCDebug(placeLog) << window_->objectName() << "maximised at" << window_->geometry() << shown
                      << "asked for" << (column ? *column : QRect());
    if (column)
        netwmstate::askForColumn(window_, *column);
}

void WindowPlace::fitOpening()
{
    const QMargins frame = frameOf(window_);
    if (frame.isNull())
        return; // not framed yet, or never: the window is placed for that already
    learnedFrame = frame;
    if (!opening_)
        return;
    if (window_->geometry() != *opening_ || window_->windowState() != Qt::WindowNoState) {
        opening_.reset(); // moved, resized or maximised: where it is now is the visitor's choice
        return;
    }
    if (frame == openingFrame_ || openingGeometry(frame) == *opening_)
        return;
    placeToOpen(frame);
}

void WindowPlace::watchPlatformWindow()
{
    QWindow* handle = window_->windowHandle();
    if (!handle || handle == watched_)
        return;
    watched_ = handle;
    handle->installEventFilter(this);
    // Only once mapped: the state put on the window for its mapping is the program's own.
    netwmstate::watchChanges(window_, handle, [this] {
        if (window_->isVisible() && watched_ && watched_->isExposed())
            tell();
    });
    // The window manager takes a withdrawn window's state away: what it shows the window in is
    // read while the window is still mapped, before the toolkit unmaps it.
    connect(handle, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible) {
            leave();
            leftBeforeUnmap_ = true;
        }
    });
}

bool WindowPlace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        // Moved onto a screen of another scale, some Qt releases tell the new geometry in
        // logical pixels before the window has the new scale: only what it has once its screen
        // or scale changed tells what the window was left as.
        case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        case QEvent::DevicePixelRatioChange:
#endif
            if (window_->isVisible())
                tell();
            break;
        case QEvent::Hide: {
            // A spontaneous hide is the window being minimised, not hidden.
            if (event->spontaneous())
                tell();
            else if (!leftBeforeUnmap_)
                leave();
            leftBeforeUnmap_ = false;
            break;
        }
        case QEvent::Show:
            watchPlatformWindow();
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::Expose && awaitingMap_ && watched_ &&
               watched_->isExposed()) {
        mappedAgain();
    }
    if (watched != window_ && event->type() == QEvent::Expose && opening_) {
        // The window manager has framed the window by the time it is first exposed.
        fitOpening();
    }
    return false;
}

} // namespace windowframe
