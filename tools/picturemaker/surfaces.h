#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRadialGradient>

// Gradients that make flat shapes read as lit materials. Each takes the vertical span, in the
// painter's coordinates, of the surface it will fill.
namespace surfaces {

// Glossy lacquer: the bright reflection of the ceiling on the upper, rounded part, a sharp
// darker band where the side turns down, and shadow towards the sill.
QLinearGradient lacquer(QColor base, qreal top, qreal bottom);

// Matt paint (military olive, rubber, canvas): a soft light-to-dark fall-off only.
QLinearGradient matt(QColor base, qreal top, qreal bottom);

// Polished chrome or brass: alternating bands of reflected sky and floor.
QLinearGradient chrome(qreal top, qreal bottom, QColor tint = QColor(214, 222, 232));

// Tinted glass reflecting the hall.
QLinearGradient glass(qreal top, qreal bottom, QColor reflection = QColor(150, 165, 180));

// A round, lit-from-above boss, as on hub caps and lamp bowls.
QRadialGradient dome(QPointF centre, qreal radius, QColor base);

// Colour helpers working in HSV, kept here so that every painter mixes colours the same way.
QColor mix(QColor a, QColor b, qreal amountOfB);
QColor shade(QColor base, qreal factor); // < 1 darker, > 1 lighter, keeps the hue

} // namespace surfaces
