/*
 * Builds gradients whose stops are lighter and darker variants of one base colour. All variants
 * come from mix(), a linear blend of the RGB and alpha channels, either directly or through
 * shade(), which blends towards white or black. The linear gradients run from top to bottom in
 * painter coordinates, so shapes filled with the same span share one continuous lighting.
 */
#include "surfaces.h"

#include <algorithm>

namespace surfaces {

QColor mix(QColor a, QColor b, qreal amountOfB)
{
    const qreal t = std::clamp(amountOfB, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - t) + b.redF() * t),
                            static_cast<float>(a.greenF() * (1 - t) + b.greenF() * t),
                            static_cast<float>(a.blueF() * (1 - t) + b.blueF() * t),
                            static_cast<float>(a.alphaF() * (1 - t) + b.alphaF() * t));
}

// The distance from 1 is the share of white or black: 1.25 blends in 25% white and 0.72 blends in
// 28% black. Factors from 2 up give white, and from 0 down black. The base's alpha is kept.
QColor shade(QColor base, qreal factor)
{
    if (factor >= 1)
        return mix(base, QColor(255, 255, 255, base.alpha()), std::min(1.0, factor - 1));
    return mix(base, QColor(0, 0, 0, base.alpha()), 1 - std::max(0.0, factor));
}

QLinearGradient lacquer(QColor base, qreal top, qreal bottom)
{
    QLinearGradient gradient(0, top, 0, bottom);
    const QColor sky(226, 232, 240);
    // Dark paints show the reflections most strongly, light paints hardly change.
    const qreal darkness = 1.0 - base.valueF();
    // Black has darkness 1 and takes 65% sky here, while white has darkness 0 and takes 30%.
    gradient.setColorAt(0.00, mix(base, sky, 0.30 + 0.35 * darkness));
    gradient.setColorAt(0.18, mix(base, sky, 0.12 + 0.25 * darkness));
    gradient.setColorAt(0.40, shade(base, 1.05));
    // The drop from 1.05 to 0.80 within 7% of the height makes the sharp band; moving the two
    // stops apart would soften it.
    gradient.setColorAt(0.47, shade(base, 0.80));
    gradient.setColorAt(0.60, mix(base, sky, 0.05 + 0.10 * darkness));
    gradient.setColorAt(0.85, shade(base, 0.72));
    gradient.setColorAt(1.00, shade(base, 0.45));
    return gradient;
}

QLinearGradient matt(QColor base, qreal top, qreal bottom)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0.0, shade(base, 1.18));
    gradient.setColorAt(0.45, base);
    gradient.setColorAt(1.0, shade(base, 0.55));
    return gradient;
}

QLinearGradient chrome(qreal top, qreal bottom, QColor tint)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0.00, shade(tint, 1.6));
    gradient.setColorAt(0.22, tint);
    gradient.setColorAt(0.45, shade(tint, 0.42));
    gradient.setColorAt(0.52, shade(tint, 0.30));
    // Jumping from the darkest stop to a bright one within 8% of the height gives the hard horizon
    // of polished metal.
    gradient.setColorAt(0.60, shade(tint, 1.25));
    gradient.setColorAt(0.80, shade(tint, 0.85));
    gradient.setColorAt(1.00, shade(tint, 0.55));
    return gradient;
}

QLinearGradient glass(qreal top, qreal bottom, QColor reflection)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0.0, shade(reflection, 0.75));
    gradient.setColorAt(0.35, shade(reflection, 0.42));
    // Stops only 0.01 apart draw the edge of the reflection as a line.
    gradient.setColorAt(0.36, shade(reflection, 0.26));
    gradient.setColorAt(1.0, shade(reflection, 0.14));
    return gradient;
}

QRadialGradient dome(QPointF centre, qreal radius, QColor base)
{
    // The focal point lies half a radius up and to the left, which places the highlight there and
    // still inside the circle.
    QRadialGradient gradient(centre, radius, centre + QPointF(-radius * 0.3, -radius * 0.4));
    gradient.setColorAt(0.0, shade(base, 1.7));
    gradient.setColorAt(0.5, base);
    gradient.setColorAt(0.9, shade(base, 0.45));
    // The rim is lighter than the stop at 0.9, which leaves a thin bright edge around the dark
    // ring.
    gradient.setColorAt(1.0, shade(base, 0.7));
    return gradient;
}

} // namespace surfaces
