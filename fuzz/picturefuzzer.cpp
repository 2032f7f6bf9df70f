// Feeds arbitrary bytes to the JPEG decoder, and through a picture file to the picture loader,
// and checks both against what the program promises: a decode gives a non-empty RGB32 picture of
// a size the limits allow; anything else fails with "JPEG error", and a failed load leaves the
// box holding the very picture it had. Any other outcome aborts, so libFuzzer keeps the input.

#include "failures/failure.h"
#include "libjpegfeedback.h"
#include "pictures/jpegdecoder.h"
#include "pictures/picturebox.h"
#include "pictures/pictureloader.h"

#include <QApplication>
#include <QByteArrayView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Made once per process: the application, a box that is never shown, and the one file each
// input is written to.
QApplication* application = nullptr;
PictureBox* box = nullptr;
std::string folder;
std::string picturePath;
QString picturePathName;

[[noreturn]] void fault(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "PICTURE FAULT: %s%s%s\n", what, detail.empty() ? "" : ": ",
                 detail.c_str());
    std::fflush(stderr);
    std::abort();
}

void removeFolder()
{
    ::unlink(picturePath.c_str());
    ::rmdir(folder.c_str());
}

QImage previousPicture()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(0x123456);
    return image;
}

void checkDecoded(const Picture& picture, const char* path)
{
    const jpeg::DecodeLimits limits;
    if (picture.isNull() || picture.format() != QImage::Format_RGB32)
        fault(path, "decoded to a null or non-RGB32 picture");
    if (std::int64_t(picture.width()) * picture.height() * 4 > limits.maxPixelBytes)
        fault(path, "decoded beyond the pixel limit");
}

void checkFailure(const Failure& failure, const char* path)
{
    if (std::strcmp(failure.what(), jpeg::errorMessage) != 0)
        fault(path, std::string("failed with \"") + failure.what() + "\"");
}

// Writes the input over the picture file; the loader reads it from there.
void writePicture(const std::uint8_t* data, std::size_t size)
{
    const int fd = ::open(picturePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        fault("cannot write the picture file", picturePath);
    for (std::size_t written = 0; written < size;) {
        const ssize_t done = ::write(fd, data + written, size - written);
        if (done <= 0)
            fault("cannot write the picture file", picturePath);
        written += std::size_t(done);
    }
    ::close(fd);
}

void fuzz(const std::uint8_t* data, std::size_t size)
{
    libjpegfeedback::observe(data, size);
    const QByteArrayView bytes(data, qsizetype(size));

    std::optional<Picture> decoded;
    try {
        decoded = jpeg::decode(bytes);
        checkDecoded(*decoded, "decode");
    } catch (const Failure& failure) {
        checkFailure(failure, "decode");
    }

    writePicture(data, size);
    box->setPicture(previousPicture());
    const qint64 previousKey = box->picture().cacheKey();
    bool loaded = false;
    try {
        pictureloader::load(*box, picturePathName);
        loaded = true;
    } catch (const Failure& failure) {
        checkFailure(failure, "load");
    }

    // The loader reads the same bytes, so it must come to the same end, except that a file of
    // 0 bytes empties the box.
    if (size == 0) {
        if (!loaded || !box->picture().isNull())
            fault("load", "a file of 0 bytes did not empty the box");
        return;
    }
    if (loaded != decoded.has_value())
        fault("load", loaded ? "loaded what does not decode" : "failed on what decodes");
    if (loaded && box->picture() != *decoded)
        fault("load", "the box shows another picture than the decoder gives");
    if (!loaded && box->picture().cacheKey() != previousKey)
        fault("load", "a failed load changed the box");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "picture_fuzzer";
    static char* argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
    box = new PictureBox;
    box->resize(320, 240);

    // In memory where there is a tmpfs, so that a run costs no disk writes.
    std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    pattern += "/picturefuzzer.XXXXXX";
    if (!::mkdtemp(pattern.data()))
        fault("cannot make a folder for the picture file", pattern);
    folder = pattern;
    picturePath = folder + "/picture.jpg";
    picturePathName = QString::fromStdString(picturePath);
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Nothing may unwind into libFuzzer: an exception other than Failure is a fault of its own.
    try {
        fuzz(data, size);
    } catch (const std::exception& error) {
        fault("unexpected exception", error.what());
    } catch (...) {
        fault("unexpected exception");
    }
    return 0;
}
