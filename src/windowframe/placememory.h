#pragma once

#include <QMargins>
#include <QRect>
#include <QVector>

#include <optional>

namespace windowframe {

// Where `client` goes so that, with `frame` around it, it lies inside `available`: moved just as
// far as needed, and never so far that the frame's top-left corner leaves `available`.
QPoint fittedClientOrigin(QPoint wanted, QSize client, QMargins frame, QRect available);

// `client` as it is where, with `frame` around it, it lies wholly on the `available` areas of the
// screens present; otherwise moved onto the area nearest to it (the one it overlaps most, or the
// closest one) just enough to lie wholly on that area.
QRect fittedToScreens(QRect client, QMargins frame, const QVector<QRect>& available);

// Where a window left at `remembered` is shown again, the screens' available areas being `now`
// and `whenLeft` when it got that geometry: where it was, if the areas are the same and its client
// area lies on them (a window manager may let the frame stick out, into a corner of the work
// area); otherwise fitted to the screens.
QRect placeToShowAgain(QRect remembered, QMargins frame, const QVector<QRect>& now,
                       const QVector<QRect>& whenLeft);

// What a window was left as: the geometry it had, settled, the last time it was in the normal
// state, and whether it was maximised. It learns from what the window system tells the window,
// and takes only what has settled: a window manager may pass through other geometries on its way
// to maximising, or report the new geometry before the new state, or the other way round.
class PlaceMemory {
public:
    // A window the program puts at `normal` on a screen of this scale (device pixels to one
    // logical pixel).
    PlaceMemory(QRect normal, qreal scale);

    // The window system has told the window this geometry and state, on a screen of this scale.
    void told(QRect geometry, Qt::WindowStates state, qreal scale);

    // What the window must be given where the window system's own is not what it was left as.
    struct Correction {
        QRect geometry;
        Qt::WindowStates state; // set after the geometry, where it is not the normal state
    };

    // Everything the window system had to tell has arrived. Returns the correction, if any: the
    // normal geometry after an un-maximise that the window manager got wrong, the maximised state
    // where a window shown maximised was shown in the normal state, or the logical size kept
    // where the window moved to a screen of another scale.
    std::optional<Correction> settle();

    // The program puts the window at `normal` in the normal state.
    void place(QRect normal, qreal scale);

    // The program hides the window, which is in this geometry and state now.
    void hide(QRect geometry, Qt::WindowStates state, qreal scale);

    // How a window is shown again: as usual, or while the window system still takes it for the
    // minimised window it was when it was hidden (the window manager had not yet let go of it).
    // Qt then maps the window before it tells the window manager the state to show it in, and a
    // window manager may show it in the normal state.
    enum class ShownAgain { asUsual, stillTakenForMinimised };

    // The program shows the window again, in `state()`, with `normal` as its normal geometry (the
    // remembered one, or that moved onto the screens present now).
    void show(QRect normal, ShownAgain how = ShownAgain::asUsual);

    QRect normalGeometry() const { return normal_; }
    // Normal, maximised or full screen; never minimised.
    Qt::WindowStates state() const { return state_; }

private:
    struct Told {
        QRect geometry;
        Qt::WindowStates state;
        qreal scale;
    };
    // After a window was shown maximised, the window manager may un-maximise it to a geometry of
    // its own: once it has been seen maximised, the first un-maximise gets the normal geometry.
    // Some window managers tell the normal state before they move the window to a place of their
    // own: the geometry is given back again where the next settled one differs, a few times at
    // most, so that a window manager that will not have it is not fought for ever.
    // A window shown maximised while still taken for minimised that the window manager shows in
    // the normal state, never maximised, is given the state back the same way. (Elsewhere some
    // window managers show a window normal for a moment before they maximise it as asked, and
    // asking again then keeps it maximised for good.)
    enum class Unmaximise { asTheWindowManagerDoes, onceSeenMaximised, toTheNormalGeometry };
    static constexpr int givenBackAtMost = 3;

    QRect normal_;
    // A program kept from its events may be told a move and then a maximise or a minimise before
    // it settles: a move (the normal size, at another place) told in the normal state is where
    // the window was left. Steps on the way to maximised change the size.
    std::optional<QRect> movedTo_;
    qreal scale_;
    Qt::WindowStates state_ = Qt::WindowNoState;
    std::optional<Told> told_;
    Unmaximise unmaximise_ = Unmaximise::asTheWindowManagerDoes;
    int givenBack_ = 0;
    ShownAgain shownAgain_ = ShownAgain::asUsual;
    // Since it was shown maximised: in the maximised state, in a geometry of that state.
    bool seenMaximised_ = false;
};

} // namespace windowframe
