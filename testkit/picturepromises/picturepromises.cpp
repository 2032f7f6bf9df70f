/*
 * Sends the same bytes through the decoder directly and then through a file and the loader into a
 * box, and describes the first thing that goes wrong. The direct decode comes first because its
 * outcome, a picture or a failure, is what the load is measured against. check() wraps both steps
 * and turns an exception that neither expects into text.
 */
#include "picturepromises.h"

#include "failures/failure.h"
#include "pictures/jpegdecoder.h"
#include "pictures/picturebox.h"
#include "pictures/pictureloader.h"

#include <QFile>

#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace picturepromises {

QImage previousPicture()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(0x123456);
    return image;
}

namespace {

std::string brokenByDecoded(const Picture& picture)
{
    const jpeg::DecodeLimits limits;
    if (picture.isNull() || picture.format() != QImage::Format_RGB32)
        return "decode: a null or non-RGB32 picture";
    // Widened before multiplying: 65535 x 65535 x 4 does not fit in an int.
    if (std::int64_t(picture.width()) * picture.height() * 4 > limits.maxPixelBytes)
        return "decode: beyond the pixel limit";
    return {};
}

// A failure keeps the promise only when its text is exactly jpeg::errorMessage; `step` tells the
// reader where another text came from.
std::string brokenByFailure(const Failure& failure, const char* step)
{
    if (std::strcmp(failure.what(), jpeg::errorMessage) == 0)
        return {};
    return std::string(step) + ": failed with \"" + failure.what() + "\"";
}

bool writePicture(QByteArrayView data, const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool written = true;
    // write() may take fewer bytes than offered, so the loop goes on from `done`. A result of 0 or
    // -1 ends it, and no bytes at all means no round.
    for (qsizetype done = 0; written && done < data.size();) {
        const ssize_t wrote = ::write(fd, data.data() + done, std::size_t(data.size() - done));
        written = wrote > 0;
        done += wrote;
    }
    // close() stands first so that the descriptor is released after a failed write too; its own
    // error also counts.
    return ::close(fd) == 0 && written;
}

std::string checkUnguarded(QByteArrayView data, PictureBox& box, const QString& path)
{
    // Stays empty when the decode fails with the promised message.
    std::optional<Picture> decoded;
    try {
        decoded = jpeg::decode(data);
        if (std::string broken = brokenByDecoded(*decoded); !broken.empty())
            return broken;
    } catch (const Failure& failure) {
        if (std::string broken = brokenByFailure(failure, "decode"); !broken.empty())
            return broken;
    }

    if (!writePicture(data, path))
        return "cannot write the picture file " + path.toStdString();
    // A known picture goes in before each load, so that a failed load has something to preserve.
    box.setPicture(previousPicture());
    // The key identifies the image data, not its look: an equal picture built anew would have
    // another key.
    const qint64 previousKey = box.picture().cacheKey();
    bool loaded = false;
    try {
        box.setPicture(pictureloader::read(path));
        loaded = true;
    } catch (const Failure& failure) {
        if (std::string broken = brokenByFailure(failure, "load"); !broken.empty())
            return broken;
    }

    // The loader reads the same bytes, so it must come to the same end.
    if (data.isEmpty())
        return loaded && box.picture().isNull() ? ""
                                                : "load: a file of 0 bytes did not empty the box";
    if (loaded != decoded.has_value())
        return loaded ? "load: loaded what does not decode" : "load: failed on what decodes";
    // `decoded` holds a value here, since differing outcomes have returned above. This compares
    // pixels, as the two pictures come from separate decodes.
    if (loaded && box.picture() != *decoded)
        return "load: the box shows another picture than the decoder gives";
    if (!loaded && box.picture().cacheKey() != previousKey)
        return "load: a failed load changed the box";
    return {};
}

} // namespace

std::string check(QByteArrayView data, PictureBox& box, const QString& path)
{
    try {
        return checkUnguarded(data, box, path);
    } catch (const std::exception& error) {
        return std::string("unexpected exception: ") + error.what();
    } catch (...) {
        return "unexpected exception";
    }
}

} // namespace picturepromises
