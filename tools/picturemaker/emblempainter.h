#pragma once

#include <QPainter>
#include <QRectF>

// The exhibition's emblem: the front of a vintage car, tall radiator between two big lamps, in
// a round gold-rimmed badge.
class EmblemPainter {
public:
    // Fills the square. Below 40 pixels the fine lines are left out and the strong shapes
    // thickened, so that the car still reads at 16 pixels.
    static void paintBadge(QPainter& p, const QRectF& square);

    // The badge with the exhibition's name beside it, for the main window.
    static void paintLogo(QPainter& p, const QRectF& area);
};
