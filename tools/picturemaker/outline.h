#pragma once

#include <QPainterPath>
#include <QPointF>

#include <vector>

// Drawings are laid out on a ground line: x runs forward, h is the height above the ground.
// Qt's y grows downwards, hence the sign.
inline QPointF at(qreal x, qreal h)
{
    return {x, -h};
}

// One corner of an outline and how far its rounding reaches along the two sides.
struct Corner {
    QPointF point;
    qreal radius = 0;
};

// A closed outline through the corners, each rounded with a quadratic curve. The rounding is cut
// back to half of the shorter side, so large radii make smooth, organic shapes.
QPainterPath roundedOutline(const std::vector<Corner>& corners);

// The same as an open line (the first and last corners stay sharp), for strokes.
QPainterPath roundedLine(const std::vector<Corner>& corners);

// A circle around a centre.
QPainterPath circle(QPointF centre, qreal radius);

// The band between two circles around a centre.
QPainterPath ring(QPointF centre, qreal outer, qreal inner);

// A point on a circle; the angle is in degrees, counter-clockwise from forward (+x) as seen
// on screen.
QPointF onCircle(QPointF centre, qreal radius, qreal degrees);
