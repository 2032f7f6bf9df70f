// Feeds arbitrary bytes to the JPEG decoder, and through a picture file to the picture loader,
// and checks both against what the program promises (picturepromises.h). A broken promise
// aborts, so libFuzzer keeps the input.

#include "libjpegfeedback.h"
#include "picturepromises.h"
#include "pictures/picturebox.h"

#include <QApplication>
#include <QByteArrayView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

// Made once per process: the application, a box that is never shown, and the one file each
// input is written to.
QApplication* application = nullptr;
PictureBox* box = nullptr;
std::string folder;
std::string picturePath;
QString picturePathName;

[[noreturn]] void fault(const std::string& what)
{
    std::fprintf(stderr, "PICTURE FAULT: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void removeFolder()
{
    ::unlink(picturePath.c_str());
    ::rmdir(folder.c_str());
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
        fault("cannot make a folder for the picture file " + pattern);
    folder = pattern;
    picturePath = folder + "/picture.jpg";
    picturePathName = QString::fromStdString(picturePath);
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    libjpegfeedback::observe(data, size);
    const std::string broken =
        picturepromises::check(QByteArrayView(data, qsizetype(size)), *box, picturePathName);
    if (!broken.empty())
        fault(broken);
    return 0;
}
