#pragma once

#include "pictures/picture.h"

#include <QString>

// The pictures window definitions name as resources, decoded once and shared (QImage's implicit
// sharing) by every box that shows one, keyed by resource path.
namespace embeddedpictures {

// The decoded resource: the very picture boxes already hold where one still does, else decoded
// anew. Throws Failure("Embedded picture not found: <path>") when there is no such resource, and
// the decoder's Failure when it does not decode.
Picture picture(const QString& resourcePath);

} // namespace embeddedpictures
