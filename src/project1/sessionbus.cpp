#include "project1/sessionbus.h"

#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace sessionbus {
namespace {

// Where no bus is at hand: a path that exists everywhere and never listens, so that libdbus's
// connection to it is refused at once.
constexpr char kNoBus[] = "unix:path=/dev/null";

// libdbus's own rule for the session's bus in the runtime folder: the entry itself (a symbolic
// link is not followed) is a socket owned by the user. Another user's socket there is no bus to
// talk to: whoever listens on it would hear what the program tells screen readers.
bool isUsersOwnSocket(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
           info.st_uid == ::getuid();
}

// A value in a D-Bus address: every byte but the few the address syntax lets stand as they
// are written as %xx.
QByteArray escapedForAddress(const QByteArray& value)
{
    static const char hex[] = "0123456789abcdef";
    static const QByteArray standing = QByteArrayLiteral("-_/\\.*");
    QByteArray escaped;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= 'a' && byte <= 'z') || standing.contains(c)) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += hex[byte >> 4];
            escaped += hex[byte & 0xf];
        }
    }
    return escaped;
}

} // namespace

QByteArray addressWithoutAutolaunch(const QByteArray& address, const QByteArray& runtimeDir)
{
    if (!address.isEmpty())
        return address;
    if (!runtimeDir.isEmpty()) {
        const QByteArray socket = runtimeDir + "/bus";
        if (isUsersOwnSocket(socket))
            return "unix:path=" + escapedForAddress(socket);
    }
    return QByteArray(kNoBus);
}

void keepFromAutolaunching()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray wanted = addressWithoutAutolaunch(address, qgetenv("XDG_RUNTIME_DIR"));
    if (wanted != address)
        qputenv("DBUS_SESSION_BUS_ADDRESS", wanted);
}

} // namespace sessionbus
