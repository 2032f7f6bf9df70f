#pragma once

#include "cardesign.h"

#include <QPainter>

// A car's road wheel in side view: the tyre, a whitewall if the car has them, and the wheel in
// the style of its years.
class WheelPainter {
public:
    explicit WheelPainter(const CarDesign& design);

    void paint(QPainter& p, QPointF centre, qreal radius) const;

private:
    const CarDesign& design_;
};
