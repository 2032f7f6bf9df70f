/*
 * Builds the seven windows, runs the event loop and tears the windows down again. The Form
 * pointers own the windows, while windows_ only lists them for the shared icon. Construction goes
 * through a factory inside run, so an exception there ends in a report and an exit code instead of
 * the event loop.
 */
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

namespace {

// Creates one window, keeps it for the run and publishes its instance name.
template <typename Window> void create(Window*& instance, std::vector<QWidget*>& windows)
{
    // Published before push_back, so that releaseAll still finds the window if the list cannot
    // grow.
    instance = new Window;
    windows.push_back(instance);
}

template <typename Window> void release(Window*& instance)
{
    delete instance;
    instance = nullptr;
}

// Deletes in reverse order of creation, FormMAIN last. Deleting null does nothing, so a partly
// built set can be released too.
void releaseAll()
{
    release(FormMOTO);
    release(FormUSSA);
    release(FormUSA);
    release(FormFRA);
    release(FormITUK);
    release(FormGER);
    release(FormMAIN);
}

} // namespace

ExhibitionWindows::ExhibitionWindows()
{
    try {
        create(FormMAIN, windows_);
        create(FormGER, windows_);
        create(FormITUK, windows_);
        create(FormFRA, windows_);
        create(FormUSA, windows_);
        create(FormUSSA, windows_);
        create(FormMOTO, windows_);
    } catch (...) {
        // No destructor runs for an object whose constructor throws, so the windows made so far
        // are deleted here.
        releaseAll();
        throw;
    }

    // One icon for all seven windows, read and decoded once.
    const QIcon windowIcon(QStringLiteral(":/icons/window.ico"));
    for (QWidget* window : windows_)
        window->setWindowIcon(windowIcon);

    windowframe::setMainWindow(FormMAIN);
    windowframe::closeReturnsToMainWindow(FormGER);
    windowframe::closeReturnsToMainWindow(FormITUK);
    windowframe::closeReturnsToMainWindow(FormFRA);
    windowframe::closeReturnsToMainWindow(FormUSA);
    windowframe::closeReturnsToMainWindow(FormUSSA);
    windowframe::closeReturnsToMainWindow(FormMOTO);
}

ExhibitionWindows::~ExhibitionWindows()
{
    releaseAll();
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
