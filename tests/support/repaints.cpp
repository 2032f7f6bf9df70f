/*
 * Processes events before and after a 50 ms wait, catching late ones.
 */
#include "support/repaints.h"

#include <QCoreApplication>
#include <QTest>

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QTest::qWait(50);
    QCoreApplication::processEvents();
}
