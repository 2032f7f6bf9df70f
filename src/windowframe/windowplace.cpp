#include "windowframe/windowplace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace windowframe {
namespace {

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

} // namespace

QPoint fittedClientOrigin(QPoint wanted, QSize client, QMargins frame, QRect available)
{
    if (!available.isValid())
        return wanted;
    const QRect outer = QRect(wanted, client).marginsAdded(frame);
    QPoint corner = outer.topLeft();
    corner.rx() -= std::max(0, outer.right() - available.right());
    corner.ry() -= std::max(0, outer.bottom() - available.bottom());
    corner.rx() = std::max(corner.x(), available.left());
    corner.ry() = std::max(corner.y(), available.top());
    return corner + QPoint(frame.left(), frame.top());
}

WindowPlace::WindowPlace(QWidget* window, QPoint origin)
    : QObject(window), window_(window), origin_(origin)
{
    opening_ = openingGeometry(learnedFrame);
    openingFrame_ = learnedFrame;
    window->setGeometry(*opening_);
    noteNormalGeometry();
    window->installEventFilter(this);
}

WindowPlace* WindowPlace::of(QWidget* window)
{
    return window->findChild<WindowPlace*>(QString(), Qt::FindDirectChildrenOnly);
}

void WindowPlace::noteNormalGeometry()
{
    const QRect geometry = window_->geometry();
    if (!normalGeometries_.empty() && normalGeometries_.back() == geometry)
        return;
    normalGeometries_.push_back(geometry);
    if (normalGeometries_.size() > keptNormalGeometries)
        normalGeometries_.erase(normalGeometries_.begin());
}

// Some window managers (xfwm4) tell a window they maximise its new geometry before its new
// state, so the latest geometries seen in the normal state may already be the maximised one, or
// a step on the way to it. The normal geometry is the latest that shares neither its place nor
// its size.
QRect WindowPlace::normalGeometryWhenMaximised() const
{
    const QRect maximised = window_->geometry();
    for (auto it = normalGeometries_.rbegin(); it != normalGeometries_.rend(); ++it)
        if (it->topLeft() != maximised.topLeft() && it->size() != maximised.size())
            return *it;
    return normalGeometries_.front();
}

QRect WindowPlace::openingGeometry(QMargins frame) const
{
    const QSize size = window_->size();
    return QRect(fittedClientOrigin(origin_, size, frame, availableAt(origin_, window_)), size);
}

void WindowPlace::restore()
{
    if (window_->isVisible())
        return;
    // A window minimised before it was hidden comes back in its normal or maximised state.
    Qt::WindowStates state = window_->windowState();
    if (hidden_) {
        state = hidden_->state;
        // setGeometry drops the maximised state; it is set again below, so that the window
        // manager maps the window maximised and knows the normal geometry to return to.
        window_->setGeometry(state & (Qt::WindowMaximized | Qt::WindowFullScreen)
                                 ? hidden_->normalGeometry
                                 : hidden_->geometry);
        hidden_.reset();
    } else if (opening_ && window_->geometry() == *opening_ && learnedFrame != openingFrame_) {
        opening_ = openingGeometry(learnedFrame);
        openingFrame_ = learnedFrame;
        window_->setGeometry(*opening_);
        noteNormalGeometry();
    }
    window_->setWindowState(state & ~Qt::WindowMinimized);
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
    if (frame == openingFrame_)
        return;
    openingFrame_ = frame;
    const QRect fitted = openingGeometry(frame);
    if (fitted == *opening_)
        return;
    opening_ = fitted;
    window_->setGeometry(fitted);
    noteNormalGeometry();
}

bool WindowPlace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (window_->isVisible() && window_->windowState() == Qt::WindowNoState)
                noteNormalGeometry();
            break;
        case QEvent::Hide:
            // A spontaneous hide is the window being minimised, not hidden.
            if (!event->spontaneous()) {
                const Qt::WindowStates state = window_->windowState();
                const bool maximised = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
                hidden_ =
                    Hidden{window_->geometry(),
                           maximised ? normalGeometryWhenMaximised() : window_->geometry(), state};
            }
            break;
        case QEvent::Show:
            if (QWindow* handle = window_->windowHandle())
                handle->installEventFilter(this);
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::Expose && opening_) {
        // The window manager has framed the window by the time it is first exposed.
        fitOpening();
    }
    return false;
}

} // namespace windowframe
