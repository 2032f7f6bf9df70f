/*
 * Turns lists of corners into painter paths with rounded bends, and supplies circles, rings and
 * points on a circle. The closed and open variants share one routine, which runs straight to the
 * start of each bend and then curves round it.
 */
#include "outline.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Coinciding points return the start unchanged, which avoids dividing by zero.
QPointF towards(QPointF from, QPointF to, qreal distance)
{
    const qreal length = QLineF(from, to).length();
    if (length <= 0)
        return from;
    return from + (to - from) * (distance / length);
}

QPainterPath roundedPath(const std::vector<Corner>& corners, bool closed)
{
    QPainterPath path;
    const std::size_t count = corners.size();
    if (count < 2)
        return path;

    auto cornerCurve = [&](std::size_t i, bool first) {
        const QPointF here = corners[i].point;
        const QPointF before = corners[(i + count - 1) % count].point;
        const QPointF after = corners[(i + 1) % count].point;
        // Taking at most half of each side keeps neighbouring bends from overlapping. With a
        // radius of 30 and sides of 100 and 40, the reach is 20.
        const qreal reach = std::min({corners[i].radius, QLineF(here, before).length() / 2,
                                      QLineF(here, after).length() / 2});
        const QPointF entry = towards(here, before, reach);
        const QPointF exit = towards(here, after, reach);
        if (first)
            path.moveTo(entry);
        else
            path.lineTo(entry);
        // With no reach, entry and exit both equal the corner, so it stays sharp.
        if (reach > 0)
            path.quadTo(here, exit);
    };

    if (closed) {
        for (std::size_t i = 0; i < count; ++i)
            cornerCurve(i, i == 0);
        path.closeSubpath();
    } else {
        path.moveTo(corners.front().point);
        for (std::size_t i = 1; i + 1 < count; ++i)
            cornerCurve(i, false);
        path.lineTo(corners.back().point);
    }
    return path;
}

} // namespace

QPainterPath roundedOutline(const std::vector<Corner>& corners)
{
    return roundedPath(corners, true);
}

QPainterPath roundedLine(const std::vector<Corner>& corners)
{
    return roundedPath(corners, false);
}

QPainterPath circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath ring(QPointF centre, qreal outer, qreal inner)
{
    QPainterPath path;
    path.addEllipse(centre, outer, outer);
    path.addEllipse(centre, inner, inner);
    // Under this rule the inner disc, enclosed twice, stays unfilled.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

QPointF onCircle(QPointF centre, qreal radius, qreal degrees)
{
    const qreal radians = degrees * std::numbers::pi / 180.0;
    // The sine is negated because y grows downwards: 90 degrees gives the point straight above the
    // centre.
    return centre + QPointF(std::cos(radians) * radius, -std::sin(radians) * radius);
}
