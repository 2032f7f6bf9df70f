#include "support/repaints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++paints;
    return false;
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QTest::qWait(50);
    QCoreApplication::processEvents();
}

QImage previousPicture()
{
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(qRgb(200, 10, 30));
    return image;
}
