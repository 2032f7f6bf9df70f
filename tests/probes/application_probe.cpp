// Starts the exhibition's application with the command line and environment it is given, shows
// the main window and prints, one "name: value" a line, what the toolkit made of it.

#include "failures/failurereport.h"
#include "project1/exhibition.h"
#include "project1/exhibitionapplication.h"
#include "unit1/unit1.h"
#include "windowframe/windowframe.h"

#include <QStyle>
#include <QTextStream>
#include <QWindow>

int main(int argc, char* argv[])
{
    ExhibitionApplication application(argc, argv);
    ExhibitionWindows windows;
    windowframe::showAsLeft(FormMAIN);
    QCoreApplication::processEvents();

    const QRect geometry = FormMAIN->geometry();
    QTextStream out(stdout);
    out << "platform: " << QGuiApplication::platformName() << '\n'
        << "caption: " << FormMAIN->windowHandle()->title() << '\n'
        << "geometry: " << geometry.x() << ',' << geometry.y() << ' ' << geometry.width() << 'x'
        << geometry.height() << '\n'
        << "layout direction: "
        << (QGuiApplication::isRightToLeft() ? "right to left" : "left to right") << '\n'
        << "style: " << QApplication::style()->name() << '\n'
        << "name: " << QCoreApplication::applicationName() << '\n'
        << "version: " << QCoreApplication::applicationVersion() << '\n'
        << "desktop file: " << QGuiApplication::desktopFileName() << '\n'
        << "failure box title: " << failurereport::applicationTitle() << '\n';
    return 0;
}
