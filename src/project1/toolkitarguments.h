#pragma once

#include <QByteArray>

#include <array>

// The desktop session the program starts in, as its environment tells it.
struct DesktopSession {
    QByteArray sessionType;    // XDG_SESSION_TYPE
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray x11Display;     // DISPLAY
    QByteArray chosenPlatform; // QT_QPA_PLATFORM

    static DesktopSession current();

    // A Wayland compositor places a window anew each time it is shown, so the windows could not
    // keep their places; where an X server is at hand as well (XWayland), the program runs
    // through it instead, unless the user has chosen a platform. Whether that server answers is
    // known only once the toolkit tries it.
    bool runsThroughX11() const;
};

// The command line the toolkit is started with: the program's name alone, so that none of the
// toolkit's own options (-reverse, -qwindowtitle, -style …) can change the program, followed by
// the X11 platform where the session calls for it, with Wayland after it: the toolkit takes the
// first platform of the list it can start, so a session whose X display is gone (DISPLAY left
// set, no server) still opens on Wayland. The toolkit refers to these for as long as the
// application lives, and takes out the options it has read.
class ToolkitArguments {
public:
    ToolkitArguments(const QByteArray& programName, const DesktopSession& session);
    ToolkitArguments(const ToolkitArguments&) = delete;
    ToolkitArguments& operator=(const ToolkitArguments&) = delete;

    int& count() { return count_; }
    char** values() { return values_.data(); }

private:
    QByteArray programName_;
    QByteArray platformOption_{"-platform"};
    QByteArray x11ThenWayland_{"xcb;wayland"};
    int count_ = 0;
    std::array<char*, 4> values_{}; // the last one stays null, as in main's argv
};
