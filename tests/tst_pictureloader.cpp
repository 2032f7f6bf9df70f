/*
 * Loads pictures from files made on the spot and checks either the picture that reaches a box or
 * the message of the failure. Each test, and each data row, runs in a fresh temporary folder that
 * is also the working directory, so the relative paths resolve there. Most tests go through
 * loadFailure(), which reads a path with pictureloader::read(), hands the result to the box and
 * turns a Failure into its text. Locking is tried with real locks, in this process and in a forked
 * one, and with a replacement flock() that can be told to fail. The working directory and
 * `lockError` belong to the whole process, so they must be put back after use.
 */
#include "failures/failure.h"
#include "pictures/jpegdecoder.h"
#include "pictures/picturebox.h"
#include "pictures/pictureloader.h"

#include "jpegfixtures.h"

#include "support/repaints.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <optional>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace jpegfixtures;

namespace {

// While `lockError` is set, every flock of this process fails with it, as on a file system
// whose locks do not work; the operations asked for are recorded.
int lockError = 0;
// Filled only while `lockError` is set, so real locks leave no trace here. A test must clear it
// before it starts recording.
QList<int> lockOperations;

} // namespace

// A definition in the program is found before the C library's, so the loader's calls arrive here
// as well as the tests' own. The noexcept matches the declaration in the system header.
extern "C" int flock(int fd, int operation) noexcept
{
    if (lockError != 0) {
        lockOperations.append(operation);
        // Fails the way the real call does, with -1 and the reason in errno.
        errno = lockError;
        return -1;
    }
    using Flock = int (*)(int, int);
    // RTLD_NEXT looks past this definition to the next one, the C library's; calling flock by name
    // would recurse without end. The static keeps the lookup to one.
    static const auto next = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    return next(fd, operation);
}

namespace {
// What is at a row's file: the content as it is; a folder; a FIFO; a link to the device
// /dev/zero; the content at the start of a sparse file just over the largest one read.
enum class Made { File, Folder, Fifo, Device, OversizedFile };
} // namespace
// The macro specialises a Qt template and so must stand at global scope, which is why the unnamed
// namespace is closed around it. Test data columns need the type registered.
Q_DECLARE_METATYPE(Made)

namespace {

// A shown box holding previousPicture(), with its paints counted from now on.
struct ShownBox {
    PictureBox box;
    PaintCounter counter;

    // Must succeed before `counter` means anything. Returns false when the window is not exposed
    // or not painted in time.
    bool prepare()
    {
        box.resize(178, 90);
        box.setPicture(previousPicture());
        box.installEventFilter(&counter);
        box.show();
        if (!QTest::qWaitForWindowExposed(&box))
            return false;
        // Exposure can be reported before the first paint arrives. Without this wait, that paint
        // could be counted later as a repaint caused by the load.
        if (!QTest::qWaitFor([this] { return counter.paints > 0; }))
            return false;
        settle();
        counter.paints = 0;
        return true;
    }
};

// The message a load fails with, or nothing when it succeeds.
std::optional<QString> loadFailure(PictureBox& box, const QString& path)
{
    try {
        // The read finishes before setPicture() is called, so a read that throws never touches the
        // box. Exceptions other than Failure pass through and fail the test.
        box.setPicture(pictureloader::read(path));
        return std::nullopt;
    } catch (const Failure& failure) {
        return QString::fromUtf8(failure.what());
    }
}

// True when this process can take an exclusive lock on the file right now: nobody else, the
// loader included, holds a lock on it.
bool lockableExclusively(const QString& path)
{
    // A descriptor of its own gives the probe its own lock owner, so a lock held elsewhere in this
    // process conflicts too. A file that does not open counts as not lockable.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // LOCK_NB makes a conflict return at once instead of waiting. Closing the descriptor drops the
    // lock again.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
}

// Fails the test with the message when the load fails.
#define QVERIFY_LOADS(box, path)                                                                   \
    do {                                                                                           \
        const std::optional<QString> failed = loadFailure(box, path);                              \
        QVERIFY2(!failed, qPrintable(failed.value_or(QString())));                                 \
    } while (false)

// The same text is expected for a missing file, a folder, a FIFO, a device and a locked file. It
// quotes the path as the caller wrote it, backslashes included.
QString openMessage(const QString& path)
{
    return QStringLiteral("Unable to open file \"%1\"").arg(path);
}

} // namespace

class PictureLoaderTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loads_data();
    void loads();
    void showsTheNewPictureOfAReplacedFile();
    void exclusivelyLockedFileDoesNotOpen();
    void exclusiveLockOfAnotherProcessKeepsTheFileClosed();
    void lockErrors_data();
    void lockErrors();
    void relativePathsResolveAgainstTheWorkingDirectory();
    void extensionOf_data();
    void extensionOf();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    // An absolute path, saved so that cleanup() can leave the temporary folder.
    QString startFolder_;
};

// Qt Test calls this before each test function and each data row, so no row sees files left by
// another.
void PictureLoaderTest::init()
{
    startFolder_ = QDir::currentPath();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(QDir::setCurrent(folder_->path()));
}

void PictureLoaderTest::cleanup()
{
    // The process leaves the folder before it is deleted, so the working directory never points at
    // a removed one.
    QVERIFY(QDir::setCurrent(startFolder_));
    folder_.reset();
}

void PictureLoaderTest::loads_data()
{
    QTest::addColumn<QString>("path"); // as the catalog names it
    QTest::addColumn<QString>("file"); // what is made, relative to the working directory
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Made>("made");       // what is at `file`
    QTest::addColumn<QString>("failure"); // the message; empty when the load succeeds
    QTest::addColumn<QSize>("size");      // of the loaded picture; (0, 0) for the empty one

    // The default pattern is 61 x 43, the size `full` expects.
    const QByteArray jpeg = encodePattern();
    const QSize full(61, 43);
    const QByteArray big = encodePattern({}, QSize(160, 120));
    Options progressive;
    progressive.progressive = true;
    const QByteArray pngData = png(pattern());
    const QByteArray text("Ferrari 250 GTO, 1962\r\n");
    const QString unknownExtension = pictureloader::unknownExtensionMessage;
    const QString unknownFormat = pictureloader::unknownFormatMessage;
    const QString jpegError = jpeg::errorMessage;

    const auto loads = [](const char* name, const QString& path, const QString& file,
                          const QByteArray& content, QSize size) {
        QTest::newRow(name) << path << file << content << Made::File << QString() << size;
    };
    // The size is left invalid because loads() does not look at it when a failure is expected.
    const auto fails = [](const char* name, const QString& path, const QString& file,
                          const QByteArray& content, const QString& failure) {
        QTest::newRow(name) << path << file << content << Made::File << failure << QSize();
    };

    // The path has backslashes and the file on disk has slashes, so the row passes only if the
    // loader converts the separators.
    loads("relative path", "auto\\bmw\\2.jpg", "auto/bmw/2.jpg", jpeg, full);
    loads("forward slashes", "auto/bmw/2.jpg", "auto/bmw/2.jpg", jpeg, full);
    // The file made is 2.jpg while the path asks for 3.jpg, so the folder exists and just the name
    // is missing.
    fails("missing file", "auto\\bmw\\3.jpg", "auto/bmw/2.jpg", jpeg,
          openMessage("auto\\bmw\\3.jpg"));
    fails("missing folder", "auto\\audi\\2.jpg", "auto/bmw/2.jpg", jpeg,
          openMessage("auto\\audi\\2.jpg"));
    QTest::newRow("folder in place of the file") << "auto\\bmw\\2.jpg"
                                                 << "auto/bmw/2.jpg" << QByteArray() << Made::Folder
                                                 << openMessage("auto\\bmw\\2.jpg") << QSize();
    QTest::newRow("folder without an extension")
        << "auto\\bmw"
        << "auto/bmw" << QByteArray() << Made::Folder << openMessage("auto\\bmw") << QSize();
    QTest::newRow("FIFO in place of the file") // regular files only, and the open must not block
        << "auto\\bmw\\2.jpg"
        << "auto/bmw/2.jpg" << QByteArray() << Made::Fifo << openMessage("auto\\bmw\\2.jpg")
        << QSize();
    QTest::newRow("FIFO without an extension")
        << "auto\\bmw\\2"
        << "auto/bmw/2" << QByteArray() << Made::Fifo << openMessage("auto\\bmw\\2") << QSize();
    QTest::newRow("device in place of the file") << "auto\\bmw\\2.jpg"
                                                 << "auto/bmw/2.jpg" << QByteArray() << Made::Device
                                                 << openMessage("auto\\bmw\\2.jpg") << QSize();
    // Over the size of the largest picture decoded, a file is refused unread, but only once its
    // extension, or without one its first bytes, have chosen JPEG.
    const auto oversized = [](const char* name, const QString& path, const QString& file,
                              const QByteArray& start, const QString& failure) {
        // `start` becomes the first bytes of the file; loads() then extends it past the limit.
        QTest::newRow(name) << path << file << start << Made::OversizedFile << failure << QSize();
    };
    oversized("over 256 MiB, .jpg", "auto\\bmw\\2.jpg", "auto/bmw/2.jpg", jpeg, jpegError);
    // The content begins as a JPEG, yet the extension is judged first, so the message is about the
    // extension and not the size.
    oversized("over 256 MiB, .png", "auto\\bmw\\2.png", "auto/bmw/2.png", jpeg, unknownExtension);
    oversized("over 256 MiB, no extension, text", "auto\\bmw\\2", "auto/bmw/2", text,
              unknownFormat);
    oversized("over 256 MiB, no extension, JPEG content", "auto\\bmw\\2", "auto/bmw/2", jpeg,
              jpegError);
    const QString cyrillic = QStringLiteral("авто\\бмв\\2.jpg");
    const QString cyrillicMissing = QStringLiteral("авто\\бмв\\3.jpg");
    const QString cyrillicFile = QStringLiteral("авто/бмв/2.jpg");
    loads("Cyrillic names", cyrillic, cyrillicFile, jpeg, full);
    fails("Cyrillic names, missing", cyrillicMissing, cyrillicFile, jpeg,
          openMessage(cyrillicMissing));
    // Case is ignored when the extension is recognised but kept in the name that is opened, since
    // the file made here is spelled the same way.
    loads("upper-case .JPG", "auto\\bmw\\2.JPG", "auto/bmw/2.JPG", jpeg, full);
    loads("mixed-case .JpEg", "auto\\bmw\\2.JpEg", "auto/bmw/2.JpEg", jpeg, full);
    loads(".jpeg", "auto\\bmw\\2.jpeg", "auto/bmw/2.jpeg", jpeg, full);
    loads(".jpe", "auto\\bmw\\2.jpe", "auto/bmw/2.jpe", jpeg, full);
    loads(".jfif", "auto\\bmw\\2.jfif", "auto/bmw/2.jfif", jpeg, full);
    fails(".png with JPEG content", "auto\\bmw\\2.png", "auto/bmw/2.png", jpeg, unknownExtension);
    fails("missing .png (the open comes first)", "auto\\bmw\\3.png", "auto/bmw/2.png", jpeg,
          openMessage("auto\\bmw\\3.png"));
    fails(".jp", "auto\\bmw\\2.jp", "auto/bmw/2.jp", jpeg, unknownExtension);
    fails(".jpgx", "auto\\bmw\\2.jpgx", "auto/bmw/2.jpgx", jpeg, unknownExtension);
    fails(".jpg.bak", "auto\\bmw\\2.jpg.bak", "auto/bmw/2.jpg.bak", jpeg, unknownExtension);
    // The whole text after the last dot is one extension, "jpeg;jpg"; it is not split into two
    // known ones.
    fails(".jpeg;jpg (no list of extensions)", "auto\\bmw\\2.jpeg;jpg", "auto/bmw/2.jpeg;jpg", jpeg,
          unknownExtension);
    loads("no extension, JPEG content", "auto\\bmw\\2", "auto/bmw/2", jpeg, full);
    // The dot belongs to a folder, so the name has no extension and the content decides.
    loads("no extension, dotted folder", "auto.v2\\bmw\\2", "auto.v2/bmw/2", jpeg, full);
    fails("no extension, text", "auto\\bmw\\2", "auto/bmw/2", text, unknownFormat);
    fails("no extension, PNG", "auto\\bmw\\2", "auto/bmw/2", pngData, unknownFormat);
    // One byte cannot hold the two-byte mark FF D8, so JPEG is not chosen and the reading must
    // cope with a file this short.
    fails("no extension, one byte FF", "auto\\bmw\\2", "auto/bmw/2", QByteArray("\xFF", 1),
          unknownFormat);
    // A known extension settles the format, so foreign content gets the decoder's message, not the
    // one for an unknown format.
    fails("PNG data named .jpg", "auto\\bmw\\2.jpg", "auto/bmw/2.jpg", pngData, jpegError);
    fails("text named .jpg", "auto\\bmw\\2.jpg", "auto/bmw/2.jpg", text, jpegError);
    // The first two bytes are enough to choose JPEG, and the decoder then refuses the rest. The
    // space after \xD8 also ends the escape, which would otherwise take the letter a as another
    // hex digit.
    fails("no extension, FF D8 then text", "auto\\bmw\\2", "auto/bmw/2",
          QByteArray("\xFF\xD8 and then words", 17), jpegError);
    // An empty file is no failure: it loads as a null picture and empties the box.
    loads("0 bytes", "auto\\bmw\\2.jpg", "auto/bmw/2.jpg", QByteArray(""), QSize(0, 0));
    // The cut falls halfway through what follows the headers: with headers ending at 600 of 2000
    // bytes it would be at 1300. The picture still loads at its full size.
    const qsizetype scan = headersEnd(big);
    loads("cut inside the scan", "auto\\bmw\\2.jpg", "auto/bmw/2.jpg",
          truncated(big, scan + (big.size() - scan) / 2), QSize(160, 120));
    // With no scan data at all there is nothing to show, so this cut is an error, unlike the one
    // above.
    fails("cut before the scan", "auto\\bmw\\2.jpg", "auto/bmw/2.jpg",
          truncated(big, firstScanOffset(big)), jpegError);
    loads("progressive", "auto\\bmw\\2.jpg", "auto/bmw/2.jpg",
          encodePattern(progressive, QSize(160, 120)), QSize(160, 120));
    // The size claimed in the header is enough for a refusal: 65500 x 65500 is over 4 billion
    // pixels.
    fails("header claiming 65500 x 65500", "auto\\bmw\\2.jpg", "auto/bmw/2.jpg", hugeHeader(),
          jpegError);
    loads("a scan per coefficient", "auto\\bmw\\2.jpg", "auto/bmw/2.jpg", scanPerCoefficient(),
          QSize(227, 149));
    loads("thousands of scans", "auto\\bmw\\2.jpg", "auto/bmw/2.jpg", thousandsOfScans(),
          QSize(16, 16));
    // The same scans load at 16 x 16 in the row above. Here the header claims 8192 x 8192, which
    // is 268,435,456 bytes at four a pixel, and the file is refused.
    fails("thousands of scans claiming 8192 x 8192", "auto\\bmw\\2.jpg", "auto/bmw/2.jpg",
          withDimensions(thousandsOfScans(), 8192, 8192), jpegError);
}

void PictureLoaderTest::loads()
{
    QFETCH(QString, path);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(Made, made);
    QFETCH(QString, failure);
    QFETCH(QSize, size);

    switch (made) {
    case Made::File:
        QVERIFY(writeFile(file, content));
        break;
    case Made::Folder:
        QVERIFY(QDir().mkpath(file));
        break;
    case Made::Fifo:
        // mkfifo creates no folders, so the parent folder is made first; the same goes for the
        // link below.
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        break;
    case Made::Device:
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        // QFile::link makes a symbolic link, with the target as its first argument. Opening it
        // leads to a character device that never runs out of bytes.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        break;
    case Made::OversizedFile: {
        QVERIFY(writeFile(file, content));
        QFile sparse(file);
        // Growing a file this way writes no data, so it passes the limit by one byte while taking
        // up little disk space, and the content stays at its start.
        QVERIFY(sparse.resize(jpeg::DecodeLimits{}.maxPixelBytes + 1));
        break;
    }
    }

    ShownBox shown;
    QVERIFY(shown.prepare());
    // Kept from before the load, so that its cache key can show whether the box still holds the
    // very same image.
    const QImage previous = shown.box.picture();
    const std::optional<QString> message = loadFailure(shown.box, path);

    if (!failure.isEmpty()) {
        QVERIFY2(message, "the load succeeded");
        QCOMPARE(*message, failure);
        QCOMPARE(shown.box.picture(), previousPicture());
        QCOMPARE(shown.box.picture().cacheKey(), previous.cacheKey()); // not even replaced
        // Gives an unwanted repaint time to arrive; checking the count straight away would miss
        // it.
        settle();
        QCOMPARE(shown.counter.paints, 0); // and not repainted
    } else {
        QVERIFY2(!message, qPrintable(message.value_or(QString())));
        QCOMPARE(shown.box.picture().size(), size);
        if (size.isEmpty()) {
            QVERIFY(shown.box.picture().isNull());
        } else {
            QCOMPARE(shown.box.picture().format(), QImage::Format_RGB32);
            // The reference is decoded from the bytes in memory, so the comparison covers the
            // whole way through the file.
            QCOMPARE(shown.box.picture(), jpeg::decode(content)); // what the file holds
        }
        // Painting happens later, from the event loop, so it is waited for. The empty picture
        // repaints as well, because the box was filled before.
        QTRY_VERIFY(shown.counter.paints > 0);
    }
    // The loader keeps no descriptor open, so it holds no lock either.
    if (made == Made::File || made == Made::OversizedFile)
        QVERIFY(lockableExclusively(file));
}

// Loads one path again after three kinds of change. The three pictures differ in size, so anything
// remembered from an earlier load would be noticed.
void PictureLoaderTest::showsTheNewPictureOfAReplacedFile()
{
    const QByteArray first = encodePattern({}, QSize(61, 43));
    Options gray;
    gray.colours = Colours::Grayscale;
    const QByteArray second = encodePattern(gray, QSize(30, 20));
    const QByteArray third = encodePattern({}, QSize(45, 15));
    QVERIFY(writeFile("auto/bmw/2.jpg", first));
    PictureBox box;
    QVERIFY_LOADS(box, "auto\\bmw\\2.jpg");
    QCOMPARE(box.picture(), jpeg::decode(first));

    // Overwritten in place.
    QVERIFY(writeFile("auto/bmw/2.jpg", second));
    QVERIFY_LOADS(box, "auto\\bmw\\2.jpg");
    QCOMPARE(box.picture().size(), QSize(30, 20));
    QCOMPARE(box.picture(), jpeg::decode(second));

    // Replaced by another file.
    QVERIFY(writeFile("auto/bmw/2.new", third));
    // The rename puts a different file under the old name, so a loader holding on to the first
    // file would go on showing the old content.
    QVERIFY(::rename("auto/bmw/2.new", "auto/bmw/2.jpg") == 0);
    QVERIFY_LOADS(box, "auto\\bmw\\2.jpg");
    QCOMPARE(box.picture(), jpeg::decode(third));

    // Emptied.
    QVERIFY(writeFile("auto/bmw/2.jpg", QByteArray()));
    QVERIFY_LOADS(box, "auto\\bmw\\2.jpg");
    QVERIFY(box.picture().isNull());
}

// flock locks belong to the open file description, so a second open of the same file in this
// process conflicts with the loader's own open like another process would.
void PictureLoaderTest::exclusivelyLockedFileDoesNotOpen()
{
    QVERIFY(writeFile("auto/bmw/2.jpg", encodePattern()));
    ShownBox shown;
    QVERIFY(shown.prepare());

    // Stands for the other program; the same descriptor is used for all the locks below.
    const int writer = ::open("auto/bmw/2.jpg", O_RDWR | O_CLOEXEC);
    QVERIFY(writer >= 0);
    // The lock is advisory: a writer that takes none is not seen.
    QVERIFY_LOADS(shown.box, "auto\\bmw\\2.jpg");
    // Puts the old picture back and lets its repaint pass, so that the zero expected after the
    // refused load counts that load alone.
    shown.box.setPicture(previousPicture());
    settle();
    shown.counter.paints = 0;

    // Without LOCK_NB, a lock left behind by the load above would hang the test instead of failing
    // it.
    QCOMPARE(::flock(writer, LOCK_EX | LOCK_NB), 0);
    const std::optional<QString> message = loadFailure(shown.box, "auto\\bmw\\2.jpg");
    QCOMPARE(message.value_or("(loaded)"), openMessage("auto\\bmw\\2.jpg"));
    QCOMPARE(shown.box.picture(), previousPicture());
    settle();
    QCOMPARE(shown.counter.paints, 0);

    // A shared lock, as another reader holds, lets it in.
    QCOMPARE(::flock(writer, LOCK_SH | LOCK_NB), 0);
    // The call above turned the exclusive lock on the same descriptor into a shared one, and
    // shared locks do not conflict.
    QVERIFY_LOADS(shown.box, "auto\\bmw\\2.jpg");
    QCOMPARE(shown.box.picture().size(), QSize(61, 43));

    // Once the writer is gone, the file opens.
    QCOMPARE(::flock(writer, LOCK_EX | LOCK_NB), 0);
    shown.box.setPicture(previousPicture());
    // True when there is a message, that is, when the load failed.
    QVERIFY(loadFailure(shown.box, "auto\\bmw\\2.jpg"));
    ::close(writer);
    // Closing the last descriptor of the open file description released its lock.
    QVERIFY_LOADS(shown.box, "auto\\bmw\\2.jpg");
    QCOMPARE(shown.box.picture().size(), QSize(61, 43));
}

void PictureLoaderTest::exclusiveLockOfAnotherProcessKeepsTheFileClosed()
{
    QVERIFY(writeFile("auto/bmw/2.jpg", encodePattern()));
    // The child reports through `ready` and the parent lets it go through `release`. Both sides
    // close the ends they do not use: a child keeping release[1] would never see the end of its
    // own input.
    int ready[2], release[2];
    QCOMPARE(::pipe(ready), 0);
    QCOMPARE(::pipe(release), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Only async-signal-safe calls here: the parent may have other threads.
        ::close(ready[0]);
        ::close(release[1]);
        // The child inherits the working directory, so the relative path names the same file.
        const int fd = ::open("auto/bmw/2.jpg", O_RDWR);
        // Reports L when the exclusive lock is held and E when the open or the lock failed, so the
        // parent can tell a broken setup from a failed check.
        const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'L' : 'E';
        (void)!::write(ready[1], &locked, 1);
        // The read ends without data once the parent's end is closed, which also happens if the
        // parent dies. Then _exit leaves without running destructors, which would delete the
        // parent's temporary folder.
        char ignored;
        (void)!::read(release[0], &ignored, 1); // until the parent is done, or gone
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char locked = 0;
    // Blocks until the child has answered, so the load below cannot run ahead of the lock. If the
    // child dies first, the read returns 0 and the test fails instead of hanging.
    QCOMPARE(::read(ready[0], &locked, 1), ssize_t(1));
    ::close(ready[0]);

    PictureBox box;
    box.setPicture(previousPicture());
    // The result is stored and checked further down, after the child has ended: a failing check
    // returns at once and would skip the release and the wait.
    const std::optional<QString> whileLocked = loadFailure(box, "auto\\bmw\\2.jpg");
    ::close(release[1]); // lets the child end, dropping its lock
    int status = 0;
    // Once the child has been waited for, its lock is certain to be gone and the last load can
    // succeed.
    QCOMPARE(::waitpid(child, &status, 0), child);

    QCOMPARE(locked, 'L');
    QCOMPARE(whileLocked.value_or("(loaded)"), openMessage("auto\\bmw\\2.jpg"));
    QCOMPARE(box.picture(), previousPicture());
    QVERIFY_LOADS(box, "auto\\bmw\\2.jpg");
    QCOMPARE(box.picture().size(), QSize(61, 43));
}

// Only a writer's lock keeps the file closed; where locking itself fails the file is read.
void PictureLoaderTest::lockErrors_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("opens");
    // The one error that means someone else holds a conflicting lock. The other rows are failures
    // of locking itself.
    QTest::newRow("held by a writer (EWOULDBLOCK)") << int(EWOULDBLOCK) << false;
    QTest::newRow("no lock daemon (ENOLCK)") << int(ENOLCK) << true;
    QTest::newRow("not lockable (EINVAL)") << int(EINVAL) << true;
    QTest::newRow("no locks at all (ENOSYS)") << int(ENOSYS) << true;
}

void PictureLoaderTest::lockErrors()
{
    QFETCH(int, error);
    QFETCH(bool, opens);
    QVERIFY(writeFile("auto/bmw/2.jpg", encodePattern()));
    PictureBox box;
    box.setPicture(previousPicture());

    lockOperations.clear();
    // Set around the single load and reset before any check, because a failing check leaves the
    // function and later tests would inherit the broken locks.
    lockError = error;
    const std::optional<QString> message = loadFailure(box, "auto\\bmw\\2.jpg");
    lockError = 0;

    // One request, shared and non-blocking: the loader neither waits for a writer nor tries again
    // after an error.
    QCOMPARE(lockOperations, QList<int>{LOCK_SH | LOCK_NB});
    if (opens) {
        QVERIFY2(!message, qPrintable(message.value_or(QString())));
        QCOMPARE(box.picture().size(), QSize(61, 43));
    } else {
        QCOMPARE(message.value_or("(loaded)"), openMessage("auto\\bmw\\2.jpg"));
        QCOMPARE(box.picture(), previousPicture());
    }
}

void PictureLoaderTest::relativePathsResolveAgainstTheWorkingDirectory()
{
    QVERIFY(writeFile("auto/bmw/2.jpg", encodePattern()));
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    // An absolute path, so it still leads back after the directory has changed.
    const QString home = QDir::currentPath();

    PictureBox box;
    box.setPicture(previousPicture());
    // The file exists only below `home`, so the same relative path must fail from here. The
    // directory is restored before the results are checked, and before `elsewhere` is deleted.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const std::optional<QString> message = loadFailure(box, "auto\\bmw\\2.jpg");
    QVERIFY(QDir::setCurrent(home));
    QCOMPARE(message.value_or("(loaded)"), openMessage("auto\\bmw\\2.jpg"));
    QCOMPARE(box.picture(), previousPicture());

    QVERIFY_LOADS(box, "auto\\bmw\\2.jpg");
    QCOMPARE(box.picture().size(), QSize(61, 43));
}

// The extension is what follows the last dot, without the dot, provided that no slash, backslash
// or colon comes after it: "a\b.c.jpeg" gives "jpeg", while "auto.v2\bmw\2" gives nothing.
void PictureLoaderTest::extensionOf_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::newRow("backslashes") << "auto\\bmw\\2.jpg"
                                 << "jpg";
    // The letters come back as written; ignoring their case is left to whoever compares them.
    QTest::newRow("slashes") << "auto/bmw/2.JPG"
                             << "JPG";
    QTest::newRow("two dots") << "a\\b.c.jpeg"
                              << "jpeg";
    QTest::newRow("none") << "auto\\bmw\\2"
                          << "";
    QTest::newRow("dot in a folder") << "auto.v2\\bmw\\2"
                                     << "";
    QTest::newRow("dot in a folder, slash") << "auto.v2/bmw/2"
                                            << "";
    // The colon ends the part before it just as a slash does, so "y:2" is not taken for an
    // extension.
    QTest::newRow("dot before a drive colon") << "x.y:2"
                                              << "";
    QTest::newRow("drive") << "C:2.jpe"
                           << "jpe";
    // A leading dot counts like any other, so a name that is all extension still has one.
    QTest::newRow("hidden file") << "auto\\.jfif"
                                 << "jfif";
}

void PictureLoaderTest::extensionOf()
{
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QCOMPARE(pictureloader::extensionOf(path), extension);
}

EXHIBITION_TEST_MAIN(PictureLoaderTest)
#include "tst_pictureloader.moc"
