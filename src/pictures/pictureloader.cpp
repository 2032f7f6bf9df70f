#include "pictures/pictureloader.h"

#include "failures/failure.h"
#include "pictures/jpegdecoder.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pictureloader {
namespace {

// No picture the decoder accepts needs a file larger than its decoded pixels.
constexpr qsizetype kMaxFileBytes = qsizetype(jpeg::DecodeLimits{}.maxPixelBytes);

bool isJpegExtension(const QString& extension)
{
    const QString lower = extension.toLower();
    return lower == u"jpeg" || lower == u"jpg" || lower == u"jpe" || lower == u"jfif";
}

// JPEG data begins with the start-of-image marker.
bool isJpegData(const QByteArray& data)
{
    return data.size() >= 2 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8;
}

// Takes a shared lock, so that others may read the file meanwhile but a writer holding an
// exclusive lock keeps us out. Where the file system has no working locks (ENOLCK on NFS
// without a lock daemon, EINVAL, ENOSYS) the file is read without one.
// A writer that takes no lock goes unseen. A read lease (F_SETLEASE) would not tell it apart:
// NFSv4 and SMB refuse one with EAGAIN whenever the server granted no read delegation or
// oplock, as if a writer were there; and a writer opening the file while the lease is held
// breaks it with SIGIO, which ends the program.
// False only when a writer holds the file locked.
bool takeSharedLock(int fd)
{
    return ::flock(fd, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// An open, shared-locked, read-only file descriptor, closed in every case.
class OpenFile {
public:
    explicit OpenFile(const QString& path)
    {
        const QByteArray native = QFile::encodeName(QString(path).replace(u'\\', u'/'));
        // O_NONBLOCK keeps a FIFO from blocking the open; such files are refused below.
        fd_ = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0)
            return;
        struct stat info = {};
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || !takeSharedLock(fd_)) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        expectedSize_ = info.st_size;
    }
    ~OpenFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    enum class Read { Whole, Unreadable, TooLarge };

    // Reads the whole file into `data`, as long as it holds at most `maxBytes` (also when it
    // grows while it is read).
    Read readAll(QByteArray& data, qsizetype maxBytes)
    {
        if (expectedSize_ > maxBytes)
            return Read::TooLarge;
        data = QByteArray("");
        data.reserve(qsizetype(expectedSize_));
        char chunk[64 * 1024];
        while (true) {
            const ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got > 0) {
                if (data.size() + got > maxBytes)
                    return Read::TooLarge;
                data.append(chunk, got);
            } else if (got == 0) {
                return Read::Whole;
            } else if (errno != EINTR) {
                return Read::Unreadable;
            }
        }
    }

private:
    int fd_ = -1;
    off_t expectedSize_ = 0;
};

} // namespace

std::string unableToOpenMessage(const QString& path)
{
    return "Unable to open file \"" + path.toStdString() + "\"";
}

QString extensionOf(const QString& path)
{
    const qsizetype lastSeparator =
        std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'), path.lastIndexOf(u':')});
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= lastSeparator)
        return {};
    return path.mid(dot + 1);
}

Picture read(const QString& path)
{
    const QString extension = extensionOf(path);
    OpenFile file(path);
    if (!file.isOpen())
        throw Failure(unableToOpenMessage(path));

    if (!extension.isEmpty() && !isJpegExtension(extension))
        throw Failure(unknownExtensionMessage);
    QByteArray data;
    switch (file.readAll(data, kMaxFileBytes)) {
    case OpenFile::Read::Whole:
        break;
    case OpenFile::Read::Unreadable:
        throw Failure(unableToOpenMessage(path));
    case OpenFile::Read::TooLarge:
        throw Failure(jpeg::errorMessage); // larger than any picture the decoder accepts
    }
    if (extension.isEmpty() && !isJpegData(data))
        throw Failure(unknownFormatMessage);
    return data.isEmpty() ? Picture() : jpeg::decode(data);
}

} // namespace pictureloader
