#pragma once

#include <QStringList>

class ExhibitionWindows;
class QFont;
class QWidget;

// The exhibition's window of the class named, or null.
QWidget* windowByClass(const ExhibitionWindows& windows, const QString& className);

// The window's own controls, bottom of the stack first.
QStringList stackingOrder(const QWidget* window);

// The widgets of a window that take the focus with Tab, in focus-chain order from `first`.
QStringList tabOrderFrom(QWidget* first);

// Whether the control draws in `requested`, or, where its text is too wide for its room, in the
// same face at a smaller size.
bool drawsInOrFittedFrom(const QWidget* control, const QFont& requested);
