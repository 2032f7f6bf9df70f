#include "project1/exhibition.h"

#include "failures/eventguard.h"
#include "failures/failurereport.h"
#include "unit1/unit1.h"
#include "unit2/unit2.h"
#include "unit3/unit3.h"
#include "unit4/unit4.h"
#include "unit5/unit5.h"
#include "unit6/unit6.h"
#include "unit7/unit7.h"
#include "windowframe/windowframe.h"

#include <QApplication>
#include <QIcon>

#include <algorithm>
#include <array>
#include <span>
#include <type_traits>

namespace {

// The windows in their order of creation, the main window first: a window is added here.
template <auto&... instances> struct WindowList {
    static void createAll(std::vector<QWidget*>& windows)
    {
        ((instances = new std::remove_reference_t<decltype(*instances)>,
          windows.push_back(instances)),
         ...);
    }

    // In the reverse order of creation; a window not created yet is null.
    static void releaseAll()
    {
        const std::array<void (*)(), sizeof...(instances)> releases{[] {
            delete instances;
            instances = nullptr;
        }...};
        std::for_each(releases.rbegin(), releases.rend(), [](auto release) { release(); });
    }
};

using Windows = WindowList<FormMAIN, FormGER, FormITUK, FormFRA, FormUSA, FormUSSA, FormMOTO>;

} // namespace

ExhibitionWindows::ExhibitionWindows()
{
    try {
        Windows::createAll(windows_);
    } catch (...) {
        Windows::releaseAll();
        throw;
    }

    // One icon for all the windows, read and decoded once.
    const QIcon windowIcon(QStringLiteral(":/icons/window.ico"));
    for (QWidget* window : windows_)
        window->setWindowIcon(windowIcon);

    windowframe::setMainWindow(windows_.front());
    for (QWidget* window : std::span(windows_).subspan(1))
        windowframe::closeReturnsToMainWindow(window);
}

ExhibitionWindows::~ExhibitionWindows()
{
    Windows::releaseAll();
}

namespace exhibition {

int run(const WindowsFactory& createWindows)
{
    std::unique_ptr<ExhibitionWindows> windows;
    try {
        windows = createWindows();
    } catch (...) {
        eventguard::reportCurrentException(); // returns only when answered with OK
        return startupFailedExitCode;
    }

    windowframe::showAsLeft(FormMAIN);
    const int exitCode = QApplication::exec();
    // Marked before the reset, so the window destructors already run with the run marked as
    // ending.
    failurereport::markRunEnding();
    windows.reset();
    return exitCode;
}

} // namespace exhibition
