#pragma once

#include "windowframe/netwmstate.h"

#include <QMargins>
#include <QRect>
#include <QString>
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

// What to ask the window manager for once it has mapped a window given the `given` directions to
// be maximised in and shows it maximised in `shown`: the given ones where it shows none of them.
// (mutter's Wayland session maps an X11 window given a maximise as a normal one.)
Stretched stillToAskFor(Stretched given, Stretched shown);

// Where a window manager has mapped a window maximised vertically only, as `shown`, elsewhere
// than over the x and width of `column`, the geometry it is to be shown over, that geometry;
// otherwise nothing. (mutter 48 maps such a window as wide as it was when it was withdrawn, not
// at the width it was configured to: one left in a tile comes back as wide as the tile, pushed
// onto the screen. Every window manager maps it over the column of its normal geometry, which
// it un-maximises to, not over the tile.)
std::optional<QRect> columnToAskFor(QRect column, QRect mapped, Stretched shown);

// What a window was left as: the geometry it had, settled, the last time it was in the normal
// state, and whether it was maximised, fully or in one direction only. It learns from what the
// window system tells the window, and takes only what has settled: a window manager may pass
// through other geometries on its way to maximising, or report the new geometry before the new
// state, or the other way round.
class PlaceMemory {
public:
    // A window the program puts at `normal` on a screen of this scale (device pixels to one
    // logical pixel).
    PlaceMemory(QRect normal, qreal scale);

    // The window system has told the window this geometry and state, on a screen of this scale;
    // `stretched` is the directions it shows the window maximised in, where it tells them (the
    // toolkit's state knows only the full maximise).
    void told(QRect geometry, Qt::WindowStates state, qreal scale, Stretched stretched = {});

    // What the window must be given where the window system's own is not what it was left as.
    struct Correction {
        QRect geometry;
    };

    // Everything the window system had to tell has arrived. Returns the correction, if any: the
    // normal geometry after an un-maximise that the window manager got wrong, or the logical
    // size kept where the window moved to a screen of another scale.
    std::optional<Correction> settle();

    // The program puts the window at `normal` in the normal state.
    void place(QRect normal, qreal scale);

    // The program hides the window, which is in this geometry and state now.
    void hide(QRect geometry, Qt::WindowStates state, qreal scale, Stretched stretched = {});

    // The program shows the window again, in `state()` and maximised in `stretched()`, with
    // `normal` as its normal geometry (the remembered one, or that moved onto the screens
    // present now).
    void show(QRect normal);

    // The window manager has mapped the window shown again (its first expose): what it tells from
    // the next settle on is no longer its mapping. Up to then, a window shown again in the normal
    // state learns nothing from what it is told: as the window manager reparents it, the toolkit
    // may take it for one at the frame's corner, on another screen and at that screen's scale.
    void mapped();

    // Whether an un-maximise to the normal size at the place where the window manager first
    // showed the window shown again is the window manager's (mutter 50, an XWayland one) rather
    // than the visitor's drag into that corner. Off by default: the two look the same where the
    // window manager's un-maximise and the drag are taken in together.
    void setUnmaximisesToWhereMapped(bool does) { unmaximisesToWhereMapped_ = does; }

    QRect normalGeometry() const { return normal_; }
    // The scale of the screen it had its normal geometry on.
    qreal scale() const { return scale_; }
    // Where the window was left maximised vertically only over another column than its normal
    // geometry's, that geometry: a tile to a half (mutter and metacity tell it by the atom of a
    // vertical maximise alone), which it is shown again over. Otherwise nothing.
    std::optional<QRect> tile() const { return tile_; }
    // How it takes what it is told now, for the log.
    QString phase() const;
    // Normal, maximised or full screen; never minimised.
    Qt::WindowStates state() const { return state_; }
    // The directions the window was left maximised in: both where it was maximised, one where
    // only that one, none otherwise.
    Stretched stretched() const;

private:
    struct Told {
        QRect geometry;
        Qt::WindowStates state;
        qreal scale;
        Stretched stretched;
    };
    // After a window was shown maximised (fully or one way), some window managers un-maximise it
    // to a size of their own: mutter 48 a title bar short (two, from a horizontal maximise),
    // mutter 43 first to the maximised size in the normal state and then to a size of its own.
    // Once the window has been seen maximised, an un-maximise to another size gets the normal
    // geometry back, a few times at most, so that a window manager that will not have it is not
    // fought for ever. An un-maximise that keeps the normal size (the visitor dragging the window
    // off its maximised place) is where the visitor put it, unless it is where the window manager
    // first showed the window once mapped: mutter 50 un-maximises a window mapped maximised to the
    // maximised place, at the normal size. While the window is being mapped (up to the first
    // settle after the map), a normal geometry other than the one it was shown with is passed
    // over, as often at most: mutter's Wayland session maps a window given a maximise as a normal
    // one, at the size it was withdrawn at or at the work area's corner, and un-maximises it to
    // that once it has maximised it. (Later, it is the visitor's: xfwm4 may show the window in
    // the normal state, where the visitor may move it at once.)
    enum class Unmaximise { asTheWindowManagerDoes, onceSeenMaximised, toTheNormalGeometry };
    static constexpr int givenBackAtMost = 3;

    QRect normal_;
    // A program kept from its events may be told a move and then a maximise or a minimise before
    // it settles: a move (the normal size, at another place) told in the normal state is where
    // the window was left. Steps on the way to maximised change the size.
    std::optional<QRect> movedTo_;
    qreal scale_;
    Qt::WindowStates state_ = Qt::WindowNoState;
    // Maximised in one direction only, which the toolkit tells as the normal state.
    Stretched partly_;
    std::optional<Told> told_;
    Unmaximise unmaximise_ = Unmaximise::asTheWindowManagerDoes;
    int givenBack_ = 0;
    // The window manager has given the window its normal geometry since it was seen maximised:
    // what follows before the memory settles (a drag into the corner) is the visitor's.
    bool backToNormal_ = false;
    QRect seenMaximised_;
    std::optional<QRect> tile_;
    // Told normal at its normal geometry since it was seen maximised, there too.
    bool normalBeforeMaximised_ = false;
    bool unmaximisesToWhereMapped_ = false;
    // Where the window manager first showed the window shown again to be maximised.
    std::optional<QPoint> mappedAt_;
    // The normal geometry last passed over as the window manager's mapping.
    std::optional<QRect> passedOver_;
    enum class Mapping { notYet, mapped, done };
    Mapping mapping_ = Mapping::done;
    // Shown again in the normal state and not mapped yet.
    bool heldUntilMapped_ = false;
};

} // namespace windowframe
