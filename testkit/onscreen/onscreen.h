#pragma once

#include <QObject>

class QWidget;

// Counts the paint events a widget gets, once installed as its event filter.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Until the window is exposed on its screen and what follows its first exposure (its first
// paint) has been delivered. False when it is still not exposed after five seconds.
bool waitUntilShown(QWidget* window);
