#pragma once

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// The windows of the exhibition, created once in their fixed order, all hidden, and owned
// until the run ends. While it exists, FormMAIN … FormMOTO point to them.
class ExhibitionWindows {
public:
    ExhibitionWindows();
    ~ExhibitionWindows();
    ExhibitionWindows(const ExhibitionWindows&) = delete;
    ExhibitionWindows& operator=(const ExhibitionWindows&) = delete;

    // In order of creation; the first is the main window.
    const std::vector<QWidget*>& windows() const { return windows_; }

private:
    std::vector<QWidget*> windows_;
};

namespace exhibition {

using WindowsFactory = std::function<std::unique_ptr<ExhibitionWindows>()>;

// Exit code of a run whose start-up failed and whose failure was answered with OK.
inline constexpr int startupFailedExitCode = 217;

// Creates the windows, shows the main window and runs the event loop until the main window is
// closed; returns the process's exit code. A failure while the windows are created is shown in
// the failure box and ends the run.
int run(const WindowsFactory& createWindows = std::make_unique<ExhibitionWindows>);

} // namespace exhibition
