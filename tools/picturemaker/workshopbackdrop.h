#pragma once

#include <QImage>
#include <QSize>

// A restorer's workshop: two-tone painted wall with a window, a tool board and a bench, and a
// concrete floor.
class WorkshopBackdrop {
public:
    static QImage paint(QSize size, qreal horizon);
};
