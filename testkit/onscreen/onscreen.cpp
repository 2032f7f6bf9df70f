/*
 * Counts paint events through an event filter and runs the event loop until a window is exposed or
 * the time is up.
 */
#include "onscreen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>

bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++paints;
    // False lets the event go on to the widget, which still paints.
    return false;
}

bool waitUntilShown(QWidget* window)
{
    const auto exposed = [window] {
        return window->windowHandle() && window->windowHandle()->isExposed();
    };
    QElapsedTimer waited;
    waited.start();
    while (!exposed() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Ten more rounds, with pauses of 2 ms, deliver what the exposure set off.
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return exposed();
}
