#pragma once

#include <QImage>
#include <QObject>

// Counts the paint events a widget gets, once installed as its event filter.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Delivers everything pending, so that a repaint that was asked for has happened.
void settle();

// The picture a box holds before a load, to see that a failed load keeps it.
QImage previousPicture();
