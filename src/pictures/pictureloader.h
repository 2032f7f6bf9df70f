#pragma once

#include "pictures/picture.h"

#include <QString>

namespace pictureloader {

// Reads and decodes a picture file, which is closed again when this returns. The path is as the
// catalog stores it, with "\" between its parts; every "\" is read as "/", so "auto\bmw\2.jpg"
// is the file 2.jpg in the folder auto/bmw. Relative paths resolve against the current working
// directory. On failure a Failure is thrown with one of the messages below. A file of 0 bytes
// gives the empty picture. Nothing is kept: every call reads the file anew.
Picture read(const QString& path);

// "Unable to open file "<path>"", naming the path as the caller passed it.
std::string unableToOpenMessage(const QString& path);
inline constexpr const char* unknownExtensionMessage = "Unknown picture extension";
inline constexpr const char* unknownFormatMessage = "Unknown picture format";

// The characters after the last "." that follows the last "\", "/" or ":"; empty when none.
QString extensionOf(const QString& path);

} // namespace pictureloader
