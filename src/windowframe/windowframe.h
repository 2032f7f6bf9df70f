#pragma once

#include "failures/eventguard.h"

#include <QAbstractButton>
#include <QPoint>

class QWidget;

// What every exhibition window shares: its frame, where it opens, how it is shown, how its
// buttons are bound to their handlers and what closing it by its frame does.
namespace windowframe {

// The top-left corner of every window's client area on screen.
inline constexpr QPoint clientOrigin{450, 150};

// Called right after a window is built from its definition: places its client area at
// clientOrigin with the size its definition gives (moved up and left just enough to lie wholly
// on a screen too small for it), lifts its push buttons above every text label and picture box,
// and keeps every text label's text inside that size.
void prepare(QWidget* window);

// Makes the window visible with its last position, size and normal or maximised state (never
// minimised), as it was when it was hidden, raises and activates it.
void showAsLeft(QWidget* window);

// Makes `mainWindow` the window every other one returns to; closing it ends the run.
void setMainWindow(QWidget* mainWindow);

// Shows the main window and hides `window`: what every back button does.
void returnToMainWindow(QWidget* window);

// Closing `window` by its frame returns to the main window instead, so a visitor is never left
// without a window of the exhibition on screen.
void closeReturnsToMainWindow(QWidget* window);

// Lets screen readers see every window as a frame named by its caption: the window around the
// focus, whose title they speak. Call once the application exists.
void exposeToAccessibility();

// Binds a push button's click to a handler of its window, under the event guard.
template <typename Window>
void bindClick(QAbstractButton* button, Window* window, void (Window::*handler)())
{
    QObject::connect(button, &QAbstractButton::clicked, window,
                     [window, handler] { eventguard::run([&] { (window->*handler)(); }); });
}

} // namespace windowframe
