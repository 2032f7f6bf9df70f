#include "pictures/embeddedpictures.h"

#include "failures/failure.h"
#include "pictures/jpegdecoder.h"

#include <QFile>
#include <QHash>

namespace embeddedpictures {

Picture picture(const QString& resourcePath)
{
    // Only what boxes hold is kept: a picture the cache alone still holds is shown nowhere any
    // more, so it is let go here and decoded again when it is asked for again.
    static QHash<QString, Picture> shown;
    shown.removeIf(
        [](const QHash<QString, Picture>::iterator& entry) { return entry.value().isDetached(); });
    if (const auto found = shown.constFind(resourcePath); found != shown.cend())
        return found.value();

    QFile resource(resourcePath);
    if (!resource.open(QIODevice::ReadOnly))
        throw Failure("Embedded picture not found: " + resourcePath.toStdString());
    const Picture decoded = jpeg::decode(resource.readAll());
    shown.insert(resourcePath, decoded);
    return decoded;
}

} // namespace embeddedpictures
