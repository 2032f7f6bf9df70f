// Starts the exhibition on the screen it is given (through the platform's own settings), opens
// the main window and then Germany, and prints where each opened, one "name: value" a line:
// "main: 450,150 500x480", "main frame: 448,148 504x484", "screen: 0,0 1024x600", then the same
// for "germany", and "germany as shown" where it was put before the window system told it anything.

#include "project1/exhibition.h"
#include "project1/exhibitionapplication.h"
#include "unit1/unit1.h"
#include "unit2/unit2.h"
#include "windowframe/windowframe.h"

#include "onscreen.h"

#include <QScreen>
#include <QTextStream>
#include <QWindow>

namespace {

QString text(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

void print(QTextStream& out, const char* name, const QWidget* window)
{
    out << name << ": " << text(window->geometry()) << '\n'
        << name << " frame: " << text(window->frameGeometry()) << '\n'
        << name << " screen: " << text(window->screen()->availableGeometry()) << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    ExhibitionApplication application(argc, argv);
    ExhibitionWindows windows;
    QTextStream out(stdout);

    windowframe::showAsLeft(FormMAIN);
    waitUntilShown(FormMAIN);
    print(out, "main", FormMAIN);

    FormMAIN->AGERClick();
    // Where the program put it, before the window system has told it anything.
    out << "germany as shown: " << text(FormGER->geometry()) << '\n';
    waitUntilShown(FormGER);
    print(out, "germany", FormGER);
    return 0;
}
