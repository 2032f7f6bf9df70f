#pragma once

#include <QByteArray>

// Where DBUS_SESSION_BUS_ADDRESS is not set, libdbus takes the session's bus from
// $XDG_RUNTIME_DIR/bus, and where that is no socket of the user's own, it starts a bus of its own
// through the X server at the first use (its autolaunch: dbus-launch and a bus daemon), and both
// outlive the program. libdbus autolaunches only where the variable is unset or empty: any
// address set in it is all it tries. So the program sets it, before anything of the toolkit can
// reach for a bus, and only talks to a bus that is already there: the session's, for the screen
// readers and the desktop's settings.
namespace sessionbus {

// What DBUS_SESSION_BUS_ADDRESS must hold for a process started with `address` in it and
// `runtimeDir` as its XDG_RUNTIME_DIR: the address as it is where one is given; where none is,
// the session's bus at `runtimeDir`/bus when that is a socket of the user's own, as libdbus
// itself would take it, and an address that leads to no bus otherwise.
QByteArray addressWithoutAutolaunch(const QByteArray& address, const QByteArray& runtimeDir);

// Sets DBUS_SESSION_BUS_ADDRESS so.
void keepFromAutolaunching();

} // namespace sessionbus
