#include "project1/exhibitionapplication.h"

#include "failures/eventguard.h"
#include "pictures/picturebox.h"
#include "project1/sessionbus.h"
#include "project1/toolkitarguments.h"
#include "windowframe/windowframe.h"

#include <QIcon>

#include <optional>

namespace {

// Kept while the application lives, as the toolkit requires; there is one application at a time.
// Made before the toolkit starts, as is what it finds in the environment.
ToolkitArguments& toolkitArguments(int argc, char** argv)
{
    sessionbus::keepFromAutolaunching();
    static std::optional<ToolkitArguments> arguments;
    const QByteArray programName =
        argc > 0 && argv[0] ? QByteArray(argv[0]) : QByteArray(VIRDELON_APPLICATION_NAME);
    arguments.emplace(programName, DesktopSession::current());
    return *arguments;
}

} // namespace

ExhibitionApplication::ExhibitionApplication(int& argc, char** argv)
    : ExhibitionApplication(toolkitArguments(argc, argv))
{
}

ExhibitionApplication::ExhibitionApplication(ToolkitArguments& arguments)
    : QApplication(arguments.count(), arguments.values())
{
    // Launchers and task bars match the windows to the desktop entry, and so to its icon, by
    // the desktop file name.
    setApplicationName(QStringLiteral(VIRDELON_APPLICATION_NAME));
    setApplicationVersion(QStringLiteral(VIRDELON_APPLICATION_VERSION));
    setDesktopFileName(QStringLiteral(VIRDELON_DESKTOP_FILE_NAME));
    setWindowIcon(QIcon(QStringLiteral(":/icons/mainicon.ico")));
    // The run ends when the main window is closed, not when the last window disappears.
    setQuitOnLastWindowClosed(false);
    PictureBox::exposeToAccessibility();
    windowframe::exposeToAccessibility();
}

bool ExhibitionApplication::notify(QObject* receiver, QEvent* event)
{
    return eventguard::runHandled([&] { return QApplication::notify(receiver, event); }, true);
}
