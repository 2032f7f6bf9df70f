#pragma once

// Photograph-like JPEG files made at run time, so that the benchmark needs no large files in the
// repository: a car against sky and ground, with soft shading, a coarse texture and fine grain
// that give the entropy-coded data about the density of a camera's picture.

#include "jpegwriter.h"

#include <QByteArray>
#include <QSize>

namespace photographs {

enum class Coding {
    Baseline,    // libjpeg's defaults: baseline, 4:2:0, the standard Huffman tables
    Progressive, // jpeg_simple_progression() on the same settings
};

enum class Components {
    Colour, // YCbCr
    Gray,   // the colour picture's luma
    Cmyk,   // its complement as ink, without black
};

// Encodes a photograph of `size` with libjpeg at quality 90; `seed` varies the colours and the
// grain. Exits the program with a message when libjpeg refuses.
QByteArray make(QSize size, unsigned seed, Coding coding = Coding::Baseline,
                Components components = Components::Colour);

// The same photograph encoded with any settings of libjpeg's (the input follows `components`).
QByteArray make(QSize size, unsigned seed, Components components,
                const JpegWriter::Settings& settings);

// A size of the given number of megapixels at 3:2, both sides multiples of 16.
QSize ofMegapixels(double megapixels);

} // namespace photographs
