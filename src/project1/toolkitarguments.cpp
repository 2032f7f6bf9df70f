/*
 * Reads the session from four environment variables and builds from it the argument list that Qt
 * starts with.
 */
#include "project1/toolkitarguments.h"

#include <QtGlobal>

DesktopSession DesktopSession::current()
{
    return {qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"),
            qgetenv("QT_QPA_PLATFORM")};
}

bool DesktopSession::runsThroughX11() const
{
    // The toolkit itself takes an empty QT_QPA_PLATFORM as not set.
    if (!chosenPlatform.isEmpty() || x11Display.isEmpty())
        return false;
    return sessionType == "wayland" || !waylandDisplay.isEmpty();
}

ToolkitArguments::ToolkitArguments(const QByteArray& programName, const DesktopSession& session)
    : programName_(programName)
{
    values_[count_++] = programName_.data();
    // With DISPLAY=:0, WAYLAND_DISPLAY=wayland-0 and no QT_QPA_PLATFORM the count ends at 3;
    // without DISPLAY it stays 1.
    if (session.runsThroughX11()) {
        values_[count_++] = platformOption_.data();
        values_[count_++] = x11ThenWayland_.data();
    }
}
