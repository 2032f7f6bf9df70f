/*
 * Tests what is settled as the application starts: the arguments handed to the toolkit, the
 * identity it reports and the session bus address. The argument and address tests call the
 * project's code directly with values from their tables, so the environment of the test run does
 * not enter into the inputs. The identity tests instead start a probe program and compare the
 * facts it reports, by name, with fixed texts or with those of a plain run.
 */
#include "project1/sessionbus.h"
#include "project1/toolkitarguments.h"
#include "support/probefacts.h"
#include "support/testmain.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The probe runs on the platform this test runs on.
QMap<QString, QString> probe(const QStringList& arguments)
{
    return probeFacts(QStringLiteral(APPLICATION_PROBE), arguments);
}

} // namespace

// QtTest runs each private slot as a test, once per row of the slot named with `_data` where there
// is one; `identity` has none and runs once.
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

void ApplicationTest::toolkitArguments_data()
{
    // The values of a row must follow these columns in order and type, and QFETCH must name the
    // same types.
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("x11Display");
    QTest::addColumn<QByteArray>("chosenPlatform");
    QTest::addColumn<QStringList>("expected");

    // The program name by itself: no platform is asked for.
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
    // Either sign of Wayland is enough when an X display is there: this row has only the session
    // type, the one before only the display.
    QTest::newRow("Wayland session type, no Wayland display")
        << QByteArray("wayland") << QByteArray() << QByteArray(":0") << QByteArray() << throughX11;
    QTest::newRow("Wayland session without an X server")
        << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray() << QByteArray()
        << alone;
    // Same session as the XWayland row, so the user's choice alone keeps the arguments from being
    // added.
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

    // All four values are byte arrays, so a swapped pair would still compile; the order is that of
    // the columns.
    ToolkitArguments arguments("virdelon",
                               {sessionType, waylandDisplay, x11Display, chosenPlatform});
    QStringList given;
    for (int i = 0; i < arguments.count(); ++i)
        given << QString::fromLocal8Bit(arguments.values()[i]);
    QCOMPARE(given, expected);
    // As with argv, a null pointer follows the last argument: with three arguments, index 3 holds
    // it.
    QCOMPARE(arguments.values()[arguments.count()], nullptr);
}

void ApplicationTest::identity()
{
    // A fact missing from the map reads as an empty string, so it shows up as a failed comparison.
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
    // Differs in size and position from the 500x480 at 450,150 that `identity` expects, so the
    // option could not take effect unnoticed.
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
    // Two empty maps are equal; without this, a probe that reports nothing would pass.
    QVERIFY(!plain.isEmpty());
    QCOMPARE(probe(arguments), plain);
}

// What is at <runtime folder>/bus, where libdbus looks for the session's bus.
enum class AtBus { Nothing, Socket, File };
// Lets the test table store the enum; the macro has to stand outside the class and its functions.
Q_DECLARE_METATYPE(AtBus)

void ApplicationTest::sessionBusAddress_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("runtimeDirSet");
    QTest::addColumn<AtBus>("atBus");
    QTest::addColumn<QByteArray>("expected"); // empty: the address as it was

    const QByteArray given("unix:path=/run/user/1000/bus");
    // Expected where there is neither an address nor a socket; with an empty address libdbus would
    // go on to autolaunch a bus.
    const QByteArray disabled("disabled:");
    QTest::newRow("an address") << given << true << AtBus::Nothing << given;
    QTest::newRow("an address and the session's bus") << given << true << AtBus::Socket << given;
    QTest::newRow("the session's bus in the runtime folder")
        << QByteArray() << true << AtBus::Socket << QByteArray();
    QTest::newRow("no bus in the runtime folder")
        << QByteArray() << true << AtBus::Nothing << disabled;
    // Something exists at the path here, so a check for mere existence would give the wrong
    // answer.
    QTest::newRow("a file named bus, not a socket")
        << QByteArray() << true << AtBus::File << disabled;
    QTest::newRow("no runtime folder") << QByteArray() << false << AtBus::Nothing << disabled;
}

void ApplicationTest::sessionBusAddress()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, runtimeDirSet);
    QFETCH(AtBus, atBus);
    QFETCH(QByteArray, expected);

    // A new folder for each row, so `bus` exists only if the row creates it; it is removed with
    // its contents at the end.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QByteArray busPath = QFile::encodeName(runtime.filePath(QStringLiteral("bus")));
    int listener = -1;
    if (atBus == AtBus::Socket) {
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(listener >= 0);
        sockaddr_un name{};
        name.sun_family = AF_UNIX;
        // qstrcpy checks no bounds. Strictly less leaves room for the terminating zero; a very
        // long temporary path fails here.
        QVERIFY(size_t(busPath.size()) < sizeof name.sun_path);
        qstrcpy(name.sun_path, busPath.constData());
        // Binding creates the socket file. Nothing listens on it, so the expected result cannot
        // depend on a connection.
        QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr*>(&name), sizeof name), 0);
    } else if (atBus == AtBus::File) {
        QFile file(runtime.filePath(QStringLiteral("bus")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // An empty value stands for an unset runtime folder, though the folder itself exists.
    const QByteArray runtimeDir = runtimeDirSet ? QFile::encodeName(runtime.path()) : QByteArray();
    const QByteArray result = sessionbus::addressWithoutAutolaunch(address, runtimeDir);
    // Closed ahead of the comparison, since a failing QCOMPARE leaves the function at once.
    if (listener >= 0)
        ::close(listener);
    // For the socket row both `expected` and `address` are empty, so the result must be empty too.
    QCOMPARE(result, expected.isEmpty() ? address : expected);
}

EXHIBITION_TEST_MAIN(ApplicationTest)
#include "tst_application.moc"
