#pragma once

#include <QString>

#include <string_view>

// The catalog's UTF-8 texts as Qt strings.
inline QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
