/*
 * Checks start-up from three sides: the arguments passed on to Qt, what the application says of
 * itself, and the address at which libdbus looks for the session's bus. The arguments are built
 * and compared in this process, while identity and the toolkit options are read from a separate
 * probe program, started afresh for each set of arguments. The bus address is judged by its
 * effect: real sockets listen in a temporary folder, libdbus is given the address, and the test
 * compares which socket it reached with the one the row expects.
 */
#include "project1/sessionbus.h"
#include "project1/toolkitarguments.h"
#include "support/probefacts.h"
#include "support/testmain.h"

#include <QDBusConnection>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The probe runs on the platform this test runs on.
QMap<QString, QString> probe(const QStringList& arguments)
{
    // A probe that fails gives an empty map, and value() on that gives an empty string, so a
    // comparison with a text that is not empty fails too.
    return probeFacts(QStringLiteral(APPLICATION_PROBE), arguments);
}

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void toolkitArguments_data();
    void toolkitArguments();
    void identity();
    void toolkitOptionsChangeNothing_data();
    void toolkitOptionsChangeNothing();
    void sessionBusAddress_data();
    void sessionBusAddress();
};

// The rows add "-platform" only where an X display is set, the user chose no platform, and either
// the session type or a Wayland display points to Wayland. "wayland", "wayland-0" and ":0" with no
// choice give three arguments; take away ":0", or choose a platform, and the program's name stands
// alone.
void ApplicationTest::toolkitArguments_data()
{
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("x11Display");
    QTest::addColumn<QByteArray>("chosenPlatform");
    QTest::addColumn<QStringList>("expected");

    const QStringList alone{"virdelon"};
    // X11 first; Wayland where the X server does not answer.
    const QStringList throughX11{"virdelon", "-platform", "xcb;wayland"};

    QTest::newRow("X11 session") << QByteArray("x11") << QByteArray() << QByteArray(":0")
                                 << QByteArray() << alone;
    QTest::newRow("Wayland session with XWayland")
        << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray()
        << throughX11;
    QTest::newRow("Wayland display, no session type")
        << QByteArray() << QByteArray("wayland-0") << QByteArray(":1") << QByteArray()
        << throughX11;
    QTest::newRow("Wayland session type, no Wayland display")
        << QByteArray("wayland") << QByteArray() << QByteArray(":0") << QByteArray() << throughX11;
    QTest::newRow("Wayland session without an X server")
        << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray() << QByteArray()
        << alone;
    QTest::newRow("Wayland session, platform chosen by the user")
        << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0")
        << QByteArray("wayland") << alone;
    QTest::newRow("no session at all")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray() << alone;
    QTest::newRow("tty session with an X display")
        << QByteArray("tty") << QByteArray() << QByteArray(":0") << QByteArray() << alone;
}

void ApplicationTest::toolkitArguments()
{
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, x11Display);
    QFETCH(QByteArray, chosenPlatform);
    QFETCH(QStringList, expected);

    // The braces take the four values by position, in the order of the columns, all of them byte
    // arrays: two swapped ones would still compile.
    ToolkitArguments arguments("virdelon",
                               {sessionType, waylandDisplay, x11Display, chosenPlatform});
    QStringList given;
    for (int i = 0; i < arguments.count(); ++i)
        given << QString::fromLocal8Bit(arguments.values()[i]);
    QCOMPARE(given, expected);
    // As with the argv of main, a null pointer follows the last argument and count() leaves it
    // out: with three arguments it is values()[3].
    QCOMPARE(arguments.values()[arguments.count()], nullptr);
}

void ApplicationTest::identity()
{
    const QMap<QString, QString> facts = probe({});
    QCOMPARE(facts.value("name"), QStringLiteral(PROJECT_NAME));
    QCOMPARE(facts.value("version"), QStringLiteral(PROJECT_VERSION));
    QCOMPARE(facts.value("desktop file"), QStringLiteral(DESKTOP_FILE_NAME));
    // The executable's own name, whatever the application's name.
    QCOMPARE(facts.value("failure box title"), QStringLiteral("application_probe"));
    QCOMPARE(facts.value("caption"), QStringLiteral("Вирделон"));
    QCOMPARE(facts.value("geometry"), QStringLiteral("450,150 500x480"));
}

void ApplicationTest::toolkitOptionsChangeNothing_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("-qwindowtitle") << QStringList{"-qwindowtitle", "Foo"};
    QTest::newRow("-qwindowgeometry") << QStringList{"-qwindowgeometry", "300x200+10+10"};
    QTest::newRow("-reverse") << QStringList{"-reverse"};
    QTest::newRow("-style") << QStringList{"-style", "windows"};
    QTest::newRow("-platform") << QStringList{"-platform", "minimal"};
    QTest::newRow("all at once") << QStringList{"-qwindowtitle", "Foo", "-qwindowgeometry",
                                                "300x200+10+10", "-reverse"};
}

void ApplicationTest::toolkitOptionsChangeNothing()
{
    QFETCH(QStringList, arguments);

    const QMap<QString, QString> plain = probe({});
    // Two failed runs would both give an empty map and compare equal, so the plain run has to have
    // printed something first.
    QVERIFY(!plain.isEmpty());
    QCOMPARE(probe(arguments), plain);
}

// What is at <runtime folder>/bus, where libdbus looks for the session's bus.
enum class AtBus { Nothing, Socket, File, LinkToSocket, OtherUsersSocket };
// Where the address the program sets leads libdbus.
enum class Reaches { GivenBus, RuntimeBus, Nowhere };
// Test columns carry their values through Qt's meta-type system, which has to know both enums; the
// macro specialises a Qt template and so stands outside the unnamed namespace.
Q_DECLARE_METATYPE(AtBus)
Q_DECLARE_METATYPE(Reaches)

namespace {

// A socket that listens at a path and is never answered.
class Listener {
public:
    // A failure is not thrown but left for the caller to find in listening(). This covers a path
    // too long for sun_path too: it has to be shorter than the array, so that the closing zero
    // fits.
    explicit Listener(const QByteArray& path)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un name{};
        name.sun_family = AF_UNIX;
        if (fd_ < 0 || size_t(path.size()) >= sizeof name.sun_path)
            return;
        qstrcpy(name.sun_path, path.constData());
        listening_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&name), sizeof name) == 0 &&
                     ::listen(fd_, 4) == 0;
    }
    // Closing the descriptor leaves the socket's file where it is; it goes with the temporary
    // folder.
    ~Listener()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The descriptor has one owner: a copy would close it a second time.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    bool listening() const { return listening_; }
    int fd() const { return fd_; }

private:
    int fd_;
    bool listening_ = false;
};

// Which of `listeners` libdbus connects to when it is given `address` as a bus's. Each
// connection is accepted and closed at once, so that libdbus gives up without waiting for the
// bus to greet it.
QList<int> listenersReached(const QByteArray& address, const QList<const Listener*>& listeners)
{
    // Gives the indexes into `listeners` in the order they were reached, or nothing when libdbus
    // got to none. An entry of -1 matches no row's expectation: it stands for a pipe that could
    // not be made or a connection that counted as established.
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0)
        return {-1};
    QList<int> reached;
    std::thread acceptor([&] {
        for (;;) {
            // The pipe comes first, so listener i is watched at i + 1: listener 0 at watched[1],
            // listener 1 at watched[2].
            std::vector<pollfd> watched{{wake[0], POLLIN, 0}};
            for (const Listener* listener : listeners)
                watched.push_back({listener->fd(), POLLIN, 0});
            // The wait has no time limit, so the byte written to the pipe is what ends the thread
            // when no poll fails.
            if (::poll(watched.data(), watched.size(), -1) < 0 || watched[0].revents)
                return;
            for (qsizetype i = 0; i < listeners.size(); ++i) {
                if (!watched[size_t(i) + 1].revents)
                    continue;
                // This has to happen on another thread, because connectToBus below holds the
                // calling one while it waits for an answer.
                const int connection =
                    ::accept4(listeners[i]->fd(), nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0)
                    ::close(connection);
                reached << int(i);
            }
        }
    });
    const QString name = QStringLiteral("probe of ") + QString::fromUtf8(address);
    const QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromUtf8(address), name);
    const bool connected = connection.isConnected();
    QDBusConnection::disconnectFromBus(name);
    const char stop = 0;
    [[maybe_unused]] const auto written = ::write(wake[1], &stop, 1);
    // The thread writes to `reached` without a lock, so the list may be read or added to only
    // after the join. The pipe is closed after it too, as the thread polls it until then.
    acceptor.join();
    ::close(wake[0]);
    ::close(wake[1]);
    if (connected) // nothing here speaks D-Bus
        reached << -1;
    return reached;
}

} // namespace

void ApplicationTest::sessionBusAddress_data()
{
    QTest::addColumn<bool>("addressGiven");
    QTest::addColumn<QByteArray>("runtimeFolder"); // empty: XDG_RUNTIME_DIR unset
    QTest::addColumn<AtBus>("atBus");
    QTest::addColumn<Reaches>("reaches");

    const QByteArray folder("run");
    QTest::newRow("an address") << true << folder << AtBus::Nothing << Reaches::GivenBus;
    QTest::newRow("an address and the session's bus")
        << true << folder << AtBus::Socket << Reaches::GivenBus;
    QTest::newRow("the session's bus in the runtime folder")
        << false << folder << AtBus::Socket << Reaches::RuntimeBus;
    // A space, a comma, a semicolon, an equals sign, a percent sign and the two bytes of a
    // Cyrillic letter: a D-Bus address has to write each of these as % and two hex digits, or
    // libdbus would not find the folder.
    QTest::newRow("the session's bus in a folder whose name an address escapes")
        << false << QByteArray("run ,;=%\xd0\xb9") << AtBus::Socket << Reaches::RuntimeBus;
    QTest::newRow("no bus in the runtime folder")
        << false << folder << AtBus::Nothing << Reaches::Nowhere;
    QTest::newRow("a file named bus, not a socket")
        << false << folder << AtBus::File << Reaches::Nowhere;
    QTest::newRow("a symbolic link to a socket of the user's")
        << false << folder << AtBus::LinkToSocket << Reaches::Nowhere;
    QTest::newRow("a socket of another user")
        << false << folder << AtBus::OtherUsersSocket << Reaches::Nowhere;
    QTest::newRow("no runtime folder")
        << false << QByteArray() << AtBus::Nothing << Reaches::Nowhere;
}

void ApplicationTest::sessionBusAddress()
{
    QFETCH(bool, addressGiven);
    QFETCH(QByteArray, runtimeFolder);
    QFETCH(AtBus, atBus);
    QFETCH(Reaches, reaches);

    // Checked before anything is created, since lchown to another user needs root.
    if (atBus == AtBus::OtherUsersSocket && ::geteuid() != 0)
        QSKIP("only root can give a socket to another user");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QByteArray basePath = QFile::encodeName(base.path());
    // The folder is made even in the row without one, under the name "run"; there only the value
    // handed to the function is empty.
    const QByteArray runtimeDir =
        basePath + '/' + (runtimeFolder.isEmpty() ? "run" : runtimeFolder);
    QVERIFY(QDir().mkdir(QFile::decodeName(runtimeDir)));
    const QByteArray busPath = runtimeDir + "/bus";

    // Listens in every row, whether its address is given or not, so that an address leading here
    // by mistake is noticed.
    const Listener given(basePath + "/given");
    QVERIFY(given.listening());
    std::optional<Listener> atRuntime;
    if (atBus == AtBus::Socket || atBus == AtBus::OtherUsersSocket) {
        atRuntime.emplace(busPath);
    } else if (atBus == AtBus::LinkToSocket) {
        // The real socket lies outside the runtime folder and only the link is named bus. It does
        // listen, so an address that followed the link would show up as reached.
        atRuntime.emplace(basePath + "/linked");
        QCOMPARE(::symlink((basePath + "/linked").constData(), busPath.constData()), 0);
    } else if (atBus == AtBus::File) {
        QFile file(QFile::decodeName(busPath));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(!atRuntime || atRuntime->listening());
    if (atBus == AtBus::OtherUsersSocket) {
        const uid_t nobody = 65534;
        // Done after bind, which creates the file. Root is not held back by the file's
        // permissions, so reaching nothing here has to come from the address itself.
        QCOMPARE(::lchown(busPath.constData(), nobody, nobody), 0);
    }

    const QByteArray address = addressGiven ? "unix:path=" + basePath + "/given" : QByteArray();
    const QByteArray result = sessionbus::addressWithoutAutolaunch(
        address, runtimeFolder.isEmpty() ? QByteArray() : runtimeDir);
    // libdbus autolaunches only where the variable is unset or empty.
    QVERIFY2(!result.isEmpty(), "no address: libdbus would start a bus of its own");

    // The order fixes the indexes compared below: 0 is the given address, 1 the socket made for
    // the runtime folder.
    QList<const Listener*> listeners{&given};
    if (atRuntime)
        listeners << &*atRuntime;
    // Stays empty for Nowhere. The lists are compared whole, so one expected index also means one
    // connection: a second attempt at the same socket would give 0, 0 and fail.
    QList<int> expected;
    if (reaches == Reaches::GivenBus)
        expected << 0;
    else if (reaches == Reaches::RuntimeBus)
        expected << 1;
    QCOMPARE(listenersReached(result, listeners), expected);
}

// A class with Q_OBJECT in a source file needs its moc output included in that same file, after
// the class.
EXHIBITION_TEST_MAIN(ApplicationTest)
#include "tst_application.moc"
