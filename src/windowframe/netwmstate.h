#pragma once

#include <QFlags>
#include <QRect>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace windowframe {

// The directions in which a window manager has maximised a window: both is the full maximise,
// one alone what a double-click on the top edge or a vertical tile gives.
enum class Stretch { vertically = 0x1, horizontally = 0x2 };
Q_DECLARE_FLAGS(Stretched, Stretch)
Q_DECLARE_OPERATORS_FOR_FLAGS(Stretched)

inline constexpr Stretched stretchedBothWays =
    Stretched(Stretch::vertically) | Stretch::horizontally;

// A window's state as an X11 window manager holds it, in the window's _NET_WM_STATE. The toolkit
// knows only the full maximise; a window maximised one way alone looks normal to it. Elsewhere
// (another platform, or a build without xcb) nothing is read and nothing is written.
namespace netwmstate {

// The directions the window manager shows `window` maximised in now; nothing where the window
// system keeps no such state.
std::optional<Stretched> maximised(QWidget* window);

// Puts the directions on the withdrawn `window` for the window manager to map it maximised in,
// and takes away the hidden state it may still carry from being minimised. The window's other
// atoms stay as they are.
void setBeforeMap(QWidget* window, Stretched directions);

// Has the toolkit take the withdrawn `window` it still takes for minimised for what it is: a
// window closed while minimised, whose WM_STATE the window manager deleted (openbox, kwin_x11) or
// set to withdrawn, neither of which the toolkit takes for the end of the minimise. Otherwise the
// toolkit maps the window at once at any change made to it, before it holds what it is to be
// mapped as. Nothing where the toolkit does not take it for minimised.
void forgetMinimised(QWidget* window);

// Calls `changed` each time the window manager changes the state it holds for `window`, for as
// long as `owner` lives. The toolkit tells only a change of its own state: a window manager may
// take a one-way maximise away and leave the geometry as it was (mutter 50).
void watchChanges(QWidget* window, QObject* owner, std::function<void()> changed);

// Whether the X server is XWayland: a Wayland compositor's, where its window manager's habits
// differ from those of the same window manager on an X server of its own.
bool onXWayland();

// Asks the window manager to maximise the mapped `window` in the directions, as a pager does.
void askFor(QWidget* window, Stretched directions);

// Asks the window manager to give the mapped `window` the x and width of `client`, leaving its
// y and height (those of a vertical maximise) as they are.
void askForColumn(QWidget* window, QRect client);

} // namespace netwmstate
} // namespace windowframe
