#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <string>

class PictureBox;

// What the program promises for any bytes that come as a photograph: a decode gives a non-empty
// RGB32 picture of a size the limits allow, and anything else fails with "JPEG error"; loading
// the same bytes from a file comes to the same end, a failed load leaves the box holding the very
// picture it had, and a file of 0 bytes empties the box. No other exception escapes.
// The fuzzer checks these for every input it makes, and the test suite for every input the
// fuzzer kept.
namespace picturepromises {

// Decodes `data`, writes it over the file at `path` and loads that into `box`. Returns the
// first promise broken, or an empty string when all hold.
std::string check(QByteArrayView data, PictureBox& box, const QString& path);

// The picture a box holds before a load, to see that a failed load keeps it.
QImage previousPicture();

} // namespace picturepromises
