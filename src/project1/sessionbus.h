#pragma once

#include <QByteArray>

// Where no session bus is at hand, libdbus starts one of its own through the X server at the
// first use (its autolaunch: dbus-launch and a bus daemon), and both outlive the program. The
// program only talks to a bus that is already there: the session's, for the screen readers and
// the desktop's settings.
namespace sessionbus {

// What DBUS_SESSION_BUS_ADDRESS must hold for a process started with `address` in it and
// `runtimeDir` as its XDG_RUNTIME_DIR: the address as it is where one is given or where the
// session's bus listens at `runtimeDir`/bus, and libdbus's "disabled:" where there is none.
QByteArray addressWithoutAutolaunch(const QByteArray& address, const QByteArray& runtimeDir);

// Sets DBUS_SESSION_BUS_ADDRESS so, before anything of the toolkit can reach for a bus.
void keepFromAutolaunching();

} // namespace sessionbus
