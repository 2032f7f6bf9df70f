#pragma once

#include <QRect>
#include <QSize>

namespace drawingrule {

// Where a picture of `picture` size is drawn in a box of `box` size: anchored at the top-left,
// shrunk proportionally to fit, never enlarged. Integer arithmetic, fractions dropped.
QRect destination(QSize picture, QSize box);

} // namespace drawingrule
