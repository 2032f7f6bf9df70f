#pragma once

#include <QStringList>

class ExhibitionWindows;
class QWidget;

// The exhibition's window of the class named, or null.
QWidget* windowByClass(const ExhibitionWindows& windows, const QString& className);

// The window's own controls, bottom of the stack first.
QStringList stackingOrder(const QWidget* window);

// The widgets of a window that take the focus with Tab, in focus-chain order from `first`.
QStringList tabOrderFrom(QWidget* first);
