#pragma once

#include <QImage>

namespace imagefilters {

// Approximates a Gaussian blur with three box passes each way. Works on premultiplied ARGB, so
// transparent layers blur without dark fringes.
void blur(QImage& image, int radius);

// The layer mirrored about a horizontal line, as a polished floor shows it.
QImage mirroredAbout(const QImage& layer, int mirrorY);

} // namespace imagefilters
