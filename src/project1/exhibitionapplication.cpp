#include "project1/exhibitionapplication.h"

#include "failures/eventguard.h"
#include "pictures/picturebox.h"

#include <QIcon>

ExhibitionApplication::ExhibitionApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setWindowIcon(QIcon(QStringLiteral(":/icons/mainicon.ico")));
    // The run ends when the main window is closed, not when the last window disappears.
    setQuitOnLastWindowClosed(false);
    PictureBox::exposeToAccessibility();
}

bool ExhibitionApplication::notify(QObject* receiver, QEvent* event)
{
    return eventguard::runHandled([&] { return QApplication::notify(receiver, event); }, true);
}
