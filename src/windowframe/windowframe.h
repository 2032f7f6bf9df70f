#pragma once

#include "failures/eventguard.h"

#include <QAbstractButton>
#include <QPoint>

#include <functional>

class QWidget;

// What every exhibition window shares: its frame, where it opens, how it is shown, how its
// buttons are bound to their handlers and what closing it by its frame does.
namespace windowframe {

// The top-left corner of every window's client area on screen.
inline constexpr QPoint clientOrigin{450, 150};

// Called right after a window is built from its definition: places its client area at
// clientOrigin with the size its definition gives, and lifts its push buttons above every text
// label and picture box.
void apply(QWidget* window);

// Makes the window visible with its last position, size and state, raises and activates it.
void show(QWidget* window);

// Closing the main window ends the run.
void closeEndsRun(QWidget* mainWindow);

// Closing `window` by its frame runs `backHandler` instead, so a visitor is never left without a
// window of the exhibition on screen.
void closeRunsBack(QWidget* window, std::function<void()> backHandler);

// Binds a push button's click to a handler of its window, under the event guard.
template <typename Window>
void bindClick(QAbstractButton* button, Window* window, void (Window::*handler)())
{
    QObject::connect(button, &QAbstractButton::clicked, window,
                     [window, handler] { eventguard::run([&] { (window->*handler)(); }); });
}

} // namespace windowframe
