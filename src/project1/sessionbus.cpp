#include "project1/sessionbus.h"

#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace sessionbus {
namespace {

// libdbus looks for the session's bus there before it autolaunches one: a socket of the user's
// own.
bool userBusListensAt(const QByteArray& runtimeDir)
{
    if (runtimeDir.isEmpty())
        return false;
    const QByteArray socket = runtimeDir + "/bus";
    struct stat info {};
    return ::stat(socket.constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
           info.st_uid == ::getuid();
}

} // namespace

QByteArray addressWithoutAutolaunch(const QByteArray& address, const QByteArray& runtimeDir)
{
    if (!address.isEmpty() || userBusListensAt(runtimeDir))
        return address;
    return QByteArrayLiteral("disabled:");
}

void keepFromAutolaunching()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray wanted = addressWithoutAutolaunch(address, qgetenv("XDG_RUNTIME_DIR"));
    if (wanted != address)
        qputenv("DBUS_SESSION_BUS_ADDRESS", wanted);
}

} // namespace sessionbus
