#pragma once

#include <QImage>

// A decoded picture: opaque 8-bit RGB pixels at full size (QImage::Format_RGB32), or the empty
// picture (a null QImage, 0 × 0).
using Picture = QImage;
