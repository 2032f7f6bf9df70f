"""A private X desktop for driving the real program: Xvfb, a window manager (openbox unless
told otherwise), xdotool and friends.

    with Desktop() as desktop:
        program = desktop.start(path, cwd=desktop.make_dir("cwd"))
        main = desktop.wait_window("Вирделон")
        desktop.click(main, 130, 228)

Everything runs on a display of its own, so several suites may run at once. Every wait is
a poll with a deadline. Leaving the block ends every process it started; if the block fails,
a screenshot and the logs are kept in the artifacts folder and its path is printed.
"""

import collections
import contextlib
import functools
import os
import select
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import zlib

# Without these nothing can run; the suite is skipped rather than failed when one is missing.
REQUIRED_TOOLS = ("Xvfb", "openbox", "xdotool")
# What the tests of several monitors and of a panel need besides.
SCREEN_TOOLS = ("xrandr",)
# The distribution's interpreter, for which python3-xlib is installed (the one running the tests
# may be another).
_SYSTEM_PYTHON = "/usr/bin/python3" if os.access("/usr/bin/python3", os.X_OK) else sys.executable
# The one RandR output Xvfb has.
_XVFB_OUTPUT = "screen"

SCREEN = (1280, 1024, 24)
DEFAULT_TIMEOUT = 10.0
POLL_INTERVAL = 0.05
TOOL_TIMEOUT = 30.0

# Variables of the caller's session that would put the program elsewhere, change its scale or
# have something write into the caller's own files (ICEAUTHORITY names one).
_FOREIGN_VARIABLES = (
    "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
    "QT_FONT_DPI", "QT_STYLE_OVERRIDE", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS",
    "ICEAUTHORITY",
)

Geometry = collections.namedtuple("Geometry", "x y width height")

# The fontconfig settings a program gets: DejaVu Sans as the default face.
PLAIN_X_FONTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fonts.conf")


def missing_tools():
    """The names of the required tools that are not installed."""
    return [tool for tool in REQUIRED_TOOLS if shutil.which(tool) is None]


# How a window manager is started on a private display and how it tells that it is ready: the name
# it gives the window that _NET_SUPPORTING_WM_CHECK on the root window points to. Some need a
# session bus, and get a private one.
# options are those of the command that a release's window manager may lack (mutter 50 has no
# X11 mode): it is then missing, not failing.
WindowManager = collections.namedtuple("WindowManager", "command ready_name needs_session_bus options",
                                       defaults=((),))

WINDOW_MANAGERS = {
    "openbox": WindowManager(
        # The distribution's settings, whatever the user running the tests has configured.
        ["openbox", "--sm-disable"]
        + (["--config-file", "/etc/xdg/openbox/rc.xml"] if os.path.exists("/etc/xdg/openbox/rc.xml") else []),
        "Openbox", False),
    "mutter": WindowManager(["mutter", "--x11", "--replace", "--sm-disable"], "Mutter", True, ("--x11",)),
    "metacity": WindowManager(["metacity", "--replace", "--sm-disable", "--no-composite"], "Metacity", True),
    "kwin_x11": WindowManager(["kwin_x11", "--replace"], "KWin", True),
    "xfwm4": WindowManager(["xfwm4", "--replace", "--compositor=off"], "Xfwm4", True),
}


# A Wayland compositor that is at once the window manager of the XWayland server it starts, with
# the programs on that X display: the GNOME and KDE sessions of Debian 13 and later. command(width,
# height, socket, report) is its command line for a virtual monitor of that size and a Wayland
# socket of that name; it runs `report` (which ends at once) when its X display is there, with
# DISPLAY and XAUTHORITY set as for any client of its own. options are what command uses of the compositor's options, by
# which a release's compositor that lacks one is told. env adds to its environment, config is
# {file name: text} of the settings it finds in the private XDG_CONFIG_HOME. x11_panels: whether
# an X11 client's panel (a dock with struts) reserves its edge of the work area there.
WaylandSession = collections.namedtuple("WaylandSession", "command ready_name options env config x11_panels")


def _mutter_wayland(width, height, socket, report):
    # Xwayland as mutter starts it, when the first X client comes. mutter ends when the command it
    # was given ends, so that command stays once it has told, in mutter's process group.
    return ["mutter", "--wayland", "--headless", "--virtual-monitor", f"{width}x{height}",
            "--wayland-display", socket, "--", "/bin/sh", "-c", f"{shlex.join(report)} && exec sleep infinity"]


def _kwin_wayland(width, height, socket, report):
    # kwin_wayland takes each application to start as one command line, which it splits itself,
    # and starts it in a session of its own: this one ends once it has told.
    return ["kwin_wayland", "--virtual", "--xwayland", "--width", str(width), "--height", str(height),
            "--socket", socket, "--no-lockscreen", "--", shlex.join(report)]


WAYLAND_SESSIONS = {
    # RUNNING_UNDER_GDM has mutter look for an X display from :1024 on, past the private X servers
    # of tests running beside it: mutter tries 50 numbers at most.
    "mutter_wayland": WaylandSession(_mutter_wayland, "Mutter", ("--wayland", "--headless", "--virtual-monitor",
                                                                 "--wayland-display"),
                                     {"RUNNING_UNDER_GDM": "1"}, {}, True),
    # kwin_wayland 6.7 has XWayland send its emulated input (XTEST, which xdotool uses) through its
    # EIS plugin, and there the pointer moves but no button press reaches the program. Without the
    # plugin XWayland delivers that input to its clients itself, as kwin_wayland 6.3 has it.
    "kwin_wayland": WaylandSession(_kwin_wayland, "KWin", ("--virtual", "--xwayland", "--width", "--height",
                                                           "--socket", "--no-lockscreen"), {},
                                   {"kwinrc": "[Plugins]\neisEnabled=false\n"}, False),
}
WINDOW_MANAGERS.update(WAYLAND_SESSIONS)

# Window managers of the tests' own, which no test runs under each of the ones above: mapwatch
# tells what a window holds as it asks to be mapped (mapwatch.py).
TEST_WINDOW_MANAGERS = {
    "mapwatch": WindowManager([_SYSTEM_PYTHON, os.path.join(os.path.dirname(os.path.abspath(__file__)), "mapwatch.py")],
                              "Mapwatch", False),
}


def _manager(name):
    return WINDOW_MANAGERS.get(name) or TEST_WINDOW_MANAGERS[name]

# Starting a window manager the first time on a machine can take a while (caches, plugins).
WINDOW_MANAGER_TIMEOUT = 60.0
# Qt's log of the pointer events the program receives, by which a click is known to have reached
# it: mutter 48 sometimes swallows a click that comes just after it has shown a window. The
# program's log of its windows' places goes with it, for a failure's artifacts.
INPUT_LOG_RULES = "qt.qpa.input.events=true;virdelon.windowplace=true"
CLICK_ATTEMPTS = 3


def missing_screen_tools():
    """What is missing to change the monitors and to put up a panel: xrandr, python3-xlib."""
    missing = [tool for tool in SCREEN_TOOLS if shutil.which(tool) is None]
    probe = subprocess.run([_SYSTEM_PYTHON, "-c", "import Xlib"], capture_output=True, check=False)
    return missing + ([] if probe.returncode == 0 else ["python3-xlib"])


def missing_window_manager(name):
    """What is missing to run the window manager `name`: its program, a session bus daemon, for a
    Wayland session Xwayland, and the options it is started with that its release lacks."""
    manager = _manager(name)
    if isinstance(manager, WaylandSession):
        program = manager.command(0, 0, "", [])[0]
        needed = [program, "Xwayland", "dbus-daemon"]
    else:
        program = manager.command[0]
        needed = [program] + (["dbus-daemon"] if manager.needs_session_bus else [])
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if program not in missing:
        missing += [f"{program} with {option}" for option in _missing_options(program, manager.options)]
    return missing


# How a window manager lists its options without starting; kwin_wayland, a Qt program, needs a
# platform to do even that.
_HELP_ARGUMENTS = {"kwin_wayland": ["-platform", "offscreen", "--help"]}


@functools.lru_cache(maxsize=None)
def _help_text(program):
    # Even so a cache may be written: under a HOME of its own.
    home = PrivateHome()
    try:
        env = {key: value for key, value in os.environ.items() if key not in _FOREIGN_VARIABLES}
        env.pop("DISPLAY", None)
        env.update(home.variables)
        result = subprocess.run([runnable(program, home.root), *_HELP_ARGUMENTS.get(program, ["--help"])],
                                env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=TOOL_TIMEOUT,
                                check=False)
    finally:
        home.remove()
    return (result.stdout + result.stderr).decode(errors="replace")


def runnable(program, folder):
    """The path to start `program` by. One with file capabilities (Debian 12's kwin_wayland has
    cap_sys_nice, to raise its own priority) cannot be started at all where they lie outside what
    this process may have, as in a container: it is started from a copy without them, made in
    folder."""
    path = shutil.which(program)
    try:
        os.getxattr(path, "security.capability")
    except OSError:
        return path
    copy = os.path.join(folder, os.path.basename(path))
    shutil.copyfile(path, copy)
    os.chmod(copy, 0o755)
    return copy


def _missing_options(program, options):
    """The options of `options` that the program's --help does not list."""
    if not options:
        return []
    words = set(_help_text(program).replace("=", " ").replace(",", " ").split())
    return [option for option in options if option not in words]


def changes_monitors(name):
    """Whether xrandr can change the monitors under the window manager `name`: Xvfb's can be split
    and resized; XWayland's monitors are the compositor's, and its RandR only tells them."""
    return not isinstance(_manager(name), WaylandSession)


def takes_x11_panels(name):
    """Whether a panel of an X11 client (add_panel) reserves its edge under the window manager
    `name`: every X11 window manager's does; a Wayland session's panel is the compositor's own."""
    manager = _manager(name)
    return not isinstance(manager, WaylandSession) or manager.x11_panels


# Where Debian (and a few others) put the AT-SPI bus launcher.
_BUS_LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")


def _bus_launcher():
    return next((path for path in _BUS_LAUNCHERS if os.access(path, os.X_OK)), None)


def missing_accessibility_tools():
    """What is missing for start_accessibility_bus: a session bus daemon, dbus-send, the AT-SPI
    bus launcher."""
    missing = [tool for tool in ("dbus-daemon", "dbus-send") if shutil.which(tool) is None]
    if _bus_launcher() is None:
        missing.append("at-spi-bus-launcher")
    return missing


def poll(condition, timeout=DEFAULT_TIMEOUT, what="condition"):
    """Calls condition() until it returns something true and returns that.

    Raises TimeoutError naming `what` and the last value seen once a call that began after the
    deadline has returned nothing true. A condition may take long to look (a screenshot compared
    with pictures made on the way, on a loaded machine): what it saw at its start is then no
    verdict on how things stand at the deadline.
    """
    deadline = time.monotonic() + timeout
    while True:
        began = time.monotonic()
        value = condition()
        if value:
            return value
        if began >= deadline:
            raise TimeoutError(f"timed out after {timeout:g} s waiting for {what}; last seen: {value!r}")
        time.sleep(POLL_INTERVAL)


def _ere_escape(text):
    """Escapes text for a POSIX extended regular expression (what xdotool search takes)."""
    return "".join("\\" + c if c in ".[]()*+?{}|^$\\" else c for c in text)


def _read_line(read_end, server, what):
    """Reads the first line a starting server writes to the pipe and closes the pipe."""
    data = b""
    deadline = time.monotonic() + DEFAULT_TIMEOUT
    try:
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise TimeoutError(f"{server.name} told no {what} in {DEFAULT_TIMEOUT:g} s")
            piece = os.read(read_end, 256)
            if not piece:
                raise RuntimeError(f"{server.name} ended before it was ready:\n{server.log()}")
            data += piece
    finally:
        os.close(read_end)
    return data.decode().strip()


def stop_on_terminate():
    """Makes SIGTERM (a CTest timeout, a CI runner giving up) stop a test run as Ctrl+C does, so
    that every desktop being set up or torn down is still torn down, its processes ended; unittest
    lets KeyboardInterrupt through where it would record any other exception and go on."""
    def stop(number, frame):
        signal.signal(signal.SIGTERM, signal.SIG_DFL)
        raise KeyboardInterrupt(f"signal {number}")
    signal.signal(signal.SIGTERM, stop)


def end_process_group(popen):
    """Ends a process started as a group of its own, and whatever else is in its group: SIGTERM,
    then SIGKILL after five seconds, and SIGKILL to anything of the group still left, since while
    it lives the group id cannot be reused."""
    def signal_group(number):
        try:
            os.killpg(popen.pid, number)
        except (ProcessLookupError, PermissionError):
            pass

    signal_group(signal.SIGTERM)
    try:
        popen.wait(5)
    except subprocess.TimeoutExpired:
        signal_group(signal.SIGKILL)
        popen.wait(5)
    signal_group(signal.SIGKILL)


class PrivateHome:
    """A HOME and XDG base folders of their own for everything a desktop starts (the X server,
    window managers, buses, screen readers, the program), so that none of them reads or writes
    the settings, caches or sockets of the user running the tests. Made empty; remove() deletes
    them."""

    def __init__(self):
        # The runtime folder holds sockets, whose paths must be short: it lives in the temporary
        # folder, not in the artifacts.
        self.root = tempfile.mkdtemp(prefix="vh-")
        home = os.path.join(self.root, "home")
        self.variables = {
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "run"),
        }
        for path in self.variables.values():
            os.makedirs(path, mode=0o700, exist_ok=True)
        os.chmod(self.variables["XDG_RUNTIME_DIR"], 0o700)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def listening_unix_sockets():
    """{path: set of inodes} of the Unix sockets listening now; abstract ones begin with "@"."""
    listening = collections.defaultdict(set)
    with open("/proc/net/unix", encoding="utf-8", errors="replace") as f:
        next(f)
        for line in f:
            fields = line.split()
            # Num RefCount Protocol Flags Type St Inode Path; flag 0x10000 is __SO_ACCEPTCON
            if len(fields) >= 8 and int(fields[3], 16) & 0x10000:
                listening[fields[7]].add(fields[6])
    return listening


def _socket_inodes(pid):
    inodes = set()
    folder = f"/proc/{pid}/fd"
    for name in os.listdir(folder):
        try:
            target = os.readlink(os.path.join(folder, name))
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[len("socket:["):-1])
    return inodes


def foreign_x_listeners(pid, number):
    """The sockets of X display `number`, in the file system or in the abstract namespace, that
    the process `pid` does not hold: where there is one, a client of that display may reach
    another server than this one."""
    ours = _socket_inodes(pid)
    socket = f"/tmp/.X11-unix/X{number}"
    listening = listening_unix_sockets()
    return sorted(path for path in (socket, "@" + socket) if listening.get(path, set()) - ours)


X_SOCKET_FOLDER = "/tmp/.X11-unix"


def ensure_x_socket_folder(folder=X_SOCKET_FOLDER):
    """Makes the folder of X servers' sockets as a booting system does (writable by all, sticky)
    where there is none yet. Xvfb would make it so itself; mutter, making it under the usual
    umask, makes one only its owner may write to, and then refuses to start XWayland in it."""
    try:
        os.mkdir(folder, 0o1777)
        os.chmod(folder, 0o1777)
    except FileExistsError:
        pass
    mode = os.stat(folder).st_mode
    if mode & 0o1777 != 0o1777:
        raise RuntimeError(f"{folder} has mode {mode & 0o7777:o}, not 1777: an X server started by a user "
                           f"other than its owner, or XWayland, cannot put its socket there")


class Screenshot:
    """A picture of the whole screen, as 8-bit RGB."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self._rgb = rgb

    @classmethod
    def from_ppm(cls, data):
        # Binary PPM: "P6", width, height and maximum value, separated by whitespace, then one
        # whitespace byte and the samples.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        magic, width, height, maximum = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
        if magic != b"P6" or maximum != 255:
            raise ValueError(f"not an 8-bit binary PPM: {magic!r}, maximum {maximum}")
        rgb = data[pos + 1:pos + 1 + width * height * 3]
        if len(rgb) != width * height * 3:
            raise ValueError("PPM data is short")
        return cls(width, height, rgb)

    def __eq__(self, other):
        return (isinstance(other, Screenshot) and (self.width, self.height) == (other.width, other.height)
                and self._rgb == other._rgb)

    def pixel(self, x, y):
        """The (r, g, b) of the screen pixel at (x, y)."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"({x}, {y}) is off the {self.width}x{self.height} screen")
        i = (y * self.width + x) * 3
        return tuple(self._rgb[i:i + 3])

    def crop(self, x, y, width, height):
        """The part of the picture at (x, y) of this size, clipped to the picture."""
        left, top = max(0, x), max(0, y)
        right, bottom = min(self.width, x + width), min(self.height, y + height)
        if right <= left or bottom <= top:
            raise ValueError(f"({x}, {y}, {width}, {height}) lies off the {self.width}x{self.height} picture")
        stride = self.width * 3
        rows = b"".join(self._rgb[row * stride + left * 3:row * stride + right * 3]
                        for row in range(top, bottom))
        return Screenshot(right - left, bottom - top, rows)

    def row(self, y, left=0, right=None):
        """The raw RGB bytes of pixels left..right-1 of line y."""
        right = self.width if right is None else right
        start = (y * self.width) * 3
        return self._rgb[start + left * 3:start + right * 3]

    def save_png(self, path):
        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        stride = self.width * 3
        rows = b"".join(b"\0" + self._rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(rows, 6)))
            f.write(chunk(b"IEND", b""))


class Program:
    """A program started on the desktop; its standard output and error go to one log file."""

    def __init__(self, name, popen, log_path):
        self.name = name
        self._popen = popen
        self.log_path = log_path
        self.logs_input = False  # Qt logs the pointer events it receives (Desktop.start says)

    def presses_received(self, button):
        """How many presses of this pointer button the program has received, as Qt logs them."""
        return self.log().count(f"XI2 mouse press, button {button},")

    @property
    def pid(self):
        return self._popen.pid

    @property
    def running(self):
        return self._popen.poll() is None

    @property
    def returncode(self):
        return self._popen.poll()

    def wait(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end and returns its exit code; TimeoutError if it does not."""
        try:
            return self._popen.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"{self.name} (pid {self.pid}) still running after {timeout:g} s") from None

    def log(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self):
        """Ends the program if it still runs: SIGTERM, then SIGKILL. It was started as a process
        group of its own, and the signals go to the whole group, so that whatever it started
        itself (a bus launcher's daemons) ends with it."""
        if self._popen.poll() is not None:
            return
        end_process_group(self._popen)


class Desktop:
    """Xvfb with a window manager (a key of WINDOW_MANAGERS) on a free display, or a Wayland
    session's compositor with the X display of its XWayland, and the means to drive what runs on
    it."""

    def __init__(self, screen=SCREEN, window_manager="openbox"):
        self.screen = screen
        self.window_manager = window_manager
        self.display = None
        self.artifacts = None
        self._programs = []
        self._servers = []
        self._keep_artifacts = False
        self._private_dirs = []
        self._home = None
        self._xauthority = None
        self.session_bus_address = None
        self.session_bus_runtime_dir = None
        self._window_manager_process = None

    # ---- start and end ------------------------------------------------------------------

    def __enter__(self):
        root = os.environ.get("VIRDELON_E2E_ARTIFACTS")
        if root:
            os.makedirs(root, exist_ok=True)
        self.artifacts = tempfile.mkdtemp(prefix="desktop-", dir=root or None)
        try:
            self._home = PrivateHome()
            ensure_x_socket_folder()
            if isinstance(_manager(self.window_manager), WaylandSession):
                self._start_wayland_session()
            else:
                self._start_x()
                self._start_window_manager()
        except BaseException:
            self._keep_artifacts = True
            self._teardown()
            raise
        return self

    def __exit__(self, kind, error, traceback):
        if kind is not None:
            self._keep_artifacts = True
            self._record_failure()
        self._teardown()
        return False

    def _start_x(self):
        read_end, write_end = os.pipe()
        width, height, depth = self.screen
        try:
            xvfb = self._spawn("Xvfb", [
                "Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x{depth}",
                "-nolisten", "tcp", "-noreset",
            ], env=self.session_env(), pass_fds=(write_end,))
        finally:
            os.close(write_end)
        self._servers.append(xvfb)
        # Xvfb takes the first display whose sockets it can bind, the abstract one included, and
        # locks it. Inside a chroot the host's lock files and socket files are out of sight while
        # its abstract sockets are shared: what listens on the display must be this server alone.
        number = _read_line(read_end, xvfb, "a display number")
        self.display = ":" + number
        foreign = foreign_x_listeners(xvfb.pid, number)
        if foreign:
            raise RuntimeError(f"another X server listens on {', '.join(foreign)}: display {self.display} "
                               "is not this desktop's alone")

    def _start_window_manager(self):
        manager = _manager(self.window_manager)
        env = self.tool_env()
        if manager.needs_session_bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus()
        process = self._spawn(self.window_manager, manager.command, env=env)
        self._servers.append(process)
        self._window_manager_process = process
        self._wait_managing(process, manager.ready_name)

    def window_manager_log(self):
        """What the window manager has written so far, on its standard output and error."""
        return self._window_manager_process.log() if self._window_manager_process else ""

    def _wait_managing(self, process, ready_name):
        def managing():
            if not process.running:
                raise RuntimeError(f"{self.window_manager} ended:\n{process.log()}")
            check = self._tool_output(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
            if "window id #" not in check:
                return None
            child = check.rsplit("#", 1)[1].strip()
            name = self._tool_output(["xprop", "-id", child, "_NET_WM_NAME"], check=False)
            return ready_name in name

        poll(managing, WINDOW_MANAGER_TIMEOUT, what=f"{self.window_manager} to manage the screen")

    def _start_wayland_session(self):
        """Starts the compositor on a private session bus, with a virtual monitor of the screen's
        size, and takes the X display of its XWayland as this desktop's."""
        session = WAYLAND_SESSIONS[self.window_manager]
        for name, text in session.config.items():
            with open(os.path.join(self._home.variables["XDG_CONFIG_HOME"], name), "w", encoding="utf-8") as f:
                f.write(text)
        env = self.session_env()
        env.update(session.env)
        env.pop("QT_QPA_PLATFORM", None)
        env["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus()
        # What the compositor hands its clients, written by one of them; the file is renamed into
        # place once whole.
        told = os.path.join(self.artifacts, "x-display")
        report = ["/bin/sh", "-c", 'printf "%s\\n%s\\n" "$DISPLAY" "${XAUTHORITY:-}" >"$0.part" && mv "$0.part" "$0"', told]
        width, height = self.screen[:2]
        command = session.command(width, height, "wayland-virdelon", report)
        command[0] = runnable(command[0], self._home.root)
        process = self._spawn(self.window_manager, command, env=env)
        self._servers.append(process)

        def display_told():
            if not process.running:
                raise RuntimeError(f"{self.window_manager} ended:\n{process.log()}")
            if not os.path.exists(told):
                return None
            with open(told, encoding="utf-8") as f:
                display, xauthority = (f.read().split("\n") + [""])[:2]
            return display.startswith(":") and (display, xauthority)

        self.display, xauthority = poll(display_told, WINDOW_MANAGER_TIMEOUT,
                                        what=f"{self.window_manager} to start XWayland")
        self._xauthority = xauthority or None
        self._wait_managing(process, session.ready_name)

    def _start_session_bus(self):
        """Starts a private D-Bus session bus once and returns its address. It listens at `bus`
        in a runtime folder of its own (session_bus_runtime_dir), where a session's bus listens
        when the session gives no address; the folder's name is one an address must escape."""
        if self.session_bus_address is None:
            # A socket's path must be short: not inside the artifacts folder.
            self.session_bus_runtime_dir = tempfile.mkdtemp(prefix="bus ,;=")
            self._private_dirs.append(self.session_bus_runtime_dir)
            socket_path = os.path.join(self.session_bus_runtime_dir, "bus")
            listen = "unix:path=" + urllib.parse.quote(socket_path, safe="/-_.")
            read_end, write_end = os.pipe()
            try:
                bus = self._spawn("dbus-daemon", [
                    "dbus-daemon", "--session", "--nofork", f"--address={listen}",
                    f"--print-address={write_end}",
                ], env=self.tool_env() if self.display else self.session_env(), pass_fds=(write_end,))
            finally:
                os.close(write_end)
            self._servers.append(bus)
            self.session_bus_address = _read_line(read_end, bus, "a bus address")
        return self.session_bus_address

    def _teardown(self):
        for program in reversed(self._programs):
            program.stop()
        for server in reversed(self._servers):
            server.stop()
        self._programs.clear()
        self._servers.clear()
        for path in self._private_dirs:
            shutil.rmtree(path, ignore_errors=True)
        self._private_dirs.clear()
        if self._home:
            self._home.remove()
            self._home = None
        if self.artifacts and not self._keep_artifacts:
            shutil.rmtree(self.artifacts, ignore_errors=True)

    def keep(self, name, shot=None):
        """Saves a screenshot (the screen now unless given) as name.png among the artifacts,
        which are then kept, and returns its path: for a failure a test reports itself."""
        self._keep_artifacts = True
        path = os.path.join(self.artifacts, f"{name}.png")
        (shot or self.screenshot()).save_png(path)
        return path

    @contextlib.contextmanager
    def kept_on_failure(self):
        """Keeps the artifacts, and tells them, where what it holds fails: for a subtest, whose
        failure does not leave the desktop."""
        try:
            yield
        except BaseException:
            self._keep_artifacts = True
            self._record_failure()
            raise

    def _record_failure(self):
        lines = [f"desktop {self.display}: artifacts kept in {self.artifacts}"]
        try:
            path = os.path.join(self.artifacts, "failure.png")
            self.screenshot().save_png(path)
            lines.append(f"  screenshot: {path}")
        except Exception as problem:  # the desktop may be what failed
            lines.append(f"  no screenshot: {problem}")
        try:
            lines.append(f"  visible windows: {self.visible_windows()}")
        except Exception:
            pass
        for program in self._programs:
            state = "running" if program.running else f"exit code {program.returncode}"
            lines.append(f"  {program.name} (pid {program.pid}, {state}), log {program.log_path}:")
            lines.extend("    " + line for line in program.log().splitlines()[-40:])
        print("\n".join(lines), file=sys.stderr)

    def _spawn(self, name, args, env, cwd=None, pass_fds=()):
        log_path = os.path.join(self.artifacts, f"{name}-{len(self._programs) + len(self._servers)}.log")
        with open(log_path, "wb") as log:
            popen = subprocess.Popen(args, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                     stderr=subprocess.STDOUT, pass_fds=pass_fds,
                                     start_new_session=True)
        return Program(name, popen, log_path)

    # ---- programs -----------------------------------------------------------------------

    def make_dir(self, name):
        """A fresh empty folder inside the artifacts folder."""
        path = tempfile.mkdtemp(prefix=name + "-", dir=self.artifacts)
        os.chmod(path, 0o700)
        return path

    def add_private_dir(self, path):
        """Has a folder made outside the artifacts folder removed when the desktop ends."""
        self._private_dirs.append(path)

    def session_env(self):
        """The environment of everything this desktop starts, before its display is known: the
        caller's, without its session's variables, and with a private HOME and XDG folders."""
        env = {key: value for key, value in os.environ.items() if key not in _FOREIGN_VARIABLES}
        env.pop("DISPLAY", None)
        env.update(self._home.variables)
        env["LC_ALL"] = "C.UTF-8"
        return env

    def tool_env(self):
        env = self.session_env()
        env["DISPLAY"] = self.display
        if self._xauthority:
            env["XAUTHORITY"] = self._xauthority
        return env

    def start(self, program, cwd, args=(), env=None):
        """Starts a Qt program on this desktop, in cwd, with a private runtime folder.

        env adds to (or, with None values, removes from) the environment it gets.
        """
        full_env = self.tool_env()
        full_env["QT_QPA_PLATFORM"] = "xcb"
        # The checks of what a window shows are made for one face, named here rather than left to
        # whichever fonts the machine has.
        full_env["FONTCONFIG_FILE"] = PLAIN_X_FONTS
        full_env["XDG_RUNTIME_DIR"] = self.make_dir("runtime")
        full_env["QT_LOGGING_RULES"] = INPUT_LOG_RULES
        for key, value in (env or {}).items():
            if value is None:
                full_env.pop(key, None)
            else:
                full_env[key] = value
        started = self._spawn(os.path.basename(program), [program, *args], env=full_env, cwd=cwd)
        started.logs_input = full_env.get("QT_LOGGING_RULES") == INPUT_LOG_RULES
        self._programs.append(started)
        return started

    # ---- accessibility ------------------------------------------------------------------

    def start_accessibility_bus(self):
        """Starts a private D-Bus session bus and the AT-SPI bus launcher on it, and returns the
        variables that put a program on that bus. A program that should show itself to
        assistive technologies needs them; so does a client that looks (set them before the
        AT-SPI library is loaded)."""
        self._start_session_bus()

        # The accessibility bus's socket lives in the runtime folder; a socket's path must be
        # short, so the folder is not made inside the artifacts folder.
        runtime = tempfile.mkdtemp(prefix="a11y-")
        self._private_dirs.append(runtime)
        env = self.tool_env()
        env["DBUS_SESSION_BUS_ADDRESS"] = self.session_bus_address
        env["XDG_RUNTIME_DIR"] = runtime
        # --launch-immediately is the one option every release's launcher takes (2.62's refuses
        # --a11y=1); accessibility is switched on through its IsEnabled property instead.
        launcher = self._spawn("at-spi-bus-launcher", [_bus_launcher(), "--launch-immediately"], env=env)
        self._servers.append(launcher)

        def call(*args):
            return self._tool_output(["dbus-send", "--session", "--print-reply", *args], check=False,
                                     env=env)

        def accessibility_bus():
            if not launcher.running:
                raise RuntimeError(f"the AT-SPI bus launcher ended:\n{launcher.log()}")
            # Asked only once the launcher owns its name, so that the bus does not start a
            # second launcher of its own.
            owned = call("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus")
            if "boolean true" not in owned:
                return None
            address = call("--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
            return "unix:" in address

        poll(accessibility_bus, what="the AT-SPI bus")
        call("--dest=org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
             "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true")
        enabled = call("--dest=org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Get",
                       "string:org.a11y.Status", "string:IsEnabled")
        if "boolean true" not in enabled:
            raise RuntimeError(f"the AT-SPI bus launcher did not take IsEnabled: {enabled!r}\n{launcher.log()}")
        return {"DBUS_SESSION_BUS_ADDRESS": self.session_bus_address}

    # ---- windows ------------------------------------------------------------------------

    def _tool_output(self, args, check=True, env=None):
        result = subprocess.run(args, env=env or self.tool_env(), stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=TOOL_TIMEOUT)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(args)} failed ({result.returncode}): "
                               f"{result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode("utf-8", errors="replace")

    def _tool_output_ok(self, args):
        """Whether the tool succeeds."""
        return subprocess.run(args, env=self.tool_env(), stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=TOOL_TIMEOUT).returncode == 0

    def _search_visible(self, pattern):
        # xdotool search exits 1 when it finds nothing.
        out = self._tool_output(["xdotool", "search", "--onlyvisible", "--name", pattern], check=False)
        found = [int(line) for line in out.split()]
        # Some window managers show windows of their own (mutter's guard window); only those
        # they manage are programs' windows.
        managed = self._managed_windows()
        return found if managed is None else [w for w in found if w in managed]

    def _managed_windows(self):
        """The windows the window manager manages (_NET_CLIENT_LIST), or None where it tells none."""
        out = self._tool_output(["xprop", "-root", "_NET_CLIENT_LIST"], check=False)
        if "window id #" not in out:
            return None
        return {int(value, 16) for value in out.split("#", 1)[1].replace(",", " ").split()}

    def window_name(self, window):
        return self._tool_output(["xdotool", "getwindowname", str(window)], check=False).rstrip("\n")

    def window_class(self, window):
        """The (instance, class) of the window's WM_CLASS, by which desktops match it to its entry."""
        out = self._tool_output(["xprop", "-id", str(window), "WM_CLASS"], check=False)
        return tuple(part.strip().strip('"') for part in out.partition("=")[2].split(","))

    def visible_windows(self):
        """The captions of every visible named window, sorted."""
        return sorted(self.window_name(w) for w in self._search_visible("."))

    def find_windows(self, caption):
        """The ids of the visible windows whose caption is exactly `caption`."""
        # xdotool matches regardless of case; the names are compared exactly afterwards.
        found = self._search_visible("^" + _ere_escape(caption) + "$")
        return [w for w in found if self.window_name(w) == caption]

    def wait_window(self, caption, timeout=DEFAULT_TIMEOUT):
        """Waits until exactly one visible window has this caption and returns its id."""
        def one():
            found = self.find_windows(caption)
            return found[0] if len(found) == 1 else None
        return poll(one, timeout, what=f"one visible window {caption!r}")

    def wait_visible_windows(self, captions, timeout=DEFAULT_TIMEOUT):
        """Waits until the visible windows are exactly these captions (in any order)."""
        wanted = sorted(captions)
        last = []

        def settled():
            last[:] = self.visible_windows()
            return last == wanted
        try:
            poll(settled, timeout, what=f"visible windows {wanted}")
        except TimeoutError:
            raise TimeoutError(f"visible windows are {last}, wanted {wanted} "
                               f"(waited {timeout:g} s)") from None

    def client_geometry(self, window):
        """The window's client area on the screen, frame excluded."""
        fields = {}
        for line in self._tool_output(["xwininfo", "-id", str(window)]).splitlines():
            key, sep, value = line.strip().partition(":")
            if sep:
                fields[key] = value.strip()
        return Geometry(int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                        int(fields["Width"]), int(fields["Height"]))

    def wait_geometry(self, window, expected, timeout=DEFAULT_TIMEOUT):
        """Waits until the client area is `expected` (a Geometry or a 4-tuple) and returns it."""
        expected = Geometry(*expected)
        last = []

        def placed():
            last[:] = [self.client_geometry(window)]
            return last[0] == expected
        try:
            poll(placed, timeout, what=f"client area {expected}")
        except TimeoutError:
            raise TimeoutError(f"client area of {self.window_name(window)!r} is {last[0]}, "
                               f"wanted {expected}") from None
        return expected

    def frame_geometry(self, window):
        """The window with the frame the window manager put around it, on the screen."""
        client = self.client_geometry(window)
        extents = self._tool_output(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], check=False)
        left = right = top = bottom = 0
        if "=" in extents:
            left, right, top, bottom = (int(v) for v in extents.split("=", 1)[1].split(","))
        return Geometry(client.x - left, client.y - top, client.width + left + right,
                        client.height + top + bottom)

    def move(self, window, x, y):
        """Asks the window manager to put the window's client area at (x, y) of the screen, as
        dragging the window there would."""
        self._tool_output(["xdotool", "windowmove", str(window), str(x), str(y)])

    def resize(self, window, width, height):
        """Asks for the window's client area to get this size, as dragging its border would."""
        self._tool_output(["xdotool", "windowsize", str(window), str(width), str(height)])

    def minimise(self, window):
        """Minimises the window as its frame's minimise button does."""
        self._tool_output(["xdotool", "windowminimize", "--sync", str(window)])

    def maximise(self, window):
        """Maximises the window as its frame's maximise button does (needs wmctrl)."""
        self._tool_output(["wmctrl", "-i", "-r", hex(window), "-b", "add,maximized_vert,maximized_horz"])

    def unmaximise(self, window):
        """Gives the maximised window back its normal size, as its frame's restore button does
        (needs wmctrl)."""
        self._tool_output(["wmctrl", "-i", "-r", hex(window), "-b", "remove,maximized_vert,maximized_horz"])

    def change_states(self, window, action, *states):
        """Asks the window manager to `add` or `remove` states of the window, by their names in
        _NET_WM_STATE without the prefix, lower case ("maximized_vert"), as the frame's buttons
        and edges do (needs wmctrl; two states at most)."""
        self._tool_output(["wmctrl", "-i", "-r", hex(window), "-b", ",".join((action, *states))])

    def states(self, window):
        """The window's states as the window manager shows them (_NET_WM_STATE), by their names
        without the prefix, lower case: {"maximized_vert", "hidden"}."""
        out = self._tool_output(["xprop", "-id", str(window), "_NET_WM_STATE"], check=False)
        return {name.strip().removeprefix("_NET_WM_STATE_").lower()
                for name in out.partition("=")[2].split(",") if name.strip()}

    def maximised(self, window):
        """Whether the window manager shows the window maximised."""
        states = self._tool_output(["xprop", "-id", str(window), "_NET_WM_STATE"], check=False)
        return "_NET_WM_STATE_MAXIMIZED_VERT" in states and "_NET_WM_STATE_MAXIMIZED_HORZ" in states

    # ---- screens ------------------------------------------------------------------------

    def set_monitors(self, monitors):
        """Splits the screen into monitors, each (name, x, y, width, height), as a desktop with
        several outputs has them (RandR monitors, which Qt takes for screens). The first takes
        the place of Xvfb's one output."""
        for index, (name, x, y, width, height) in enumerate(monitors):
            # About 96 dots an inch, so that nothing takes the monitor for a dense one.
            self._tool_output(["xrandr", "--setmonitor", name,
                               f"{width}/{width * 254 // 960}x{height}/{height * 254 // 960}+{x}+{y}",
                               _XVFB_OUTPUT if index == 0 else "none"])

    def remove_monitor(self, name):
        """Takes the monitor away, as unplugging it does."""
        self._tool_output(["xrandr", "--delmonitor", name])

    def resize_screen(self, width, height):
        """Makes the screen this size (no larger than it started), as a new mode of the monitor
        does: the output gets a mode of that size, the screen follows."""
        mode = f"{width}x{height}"
        # A mode's timings: Xvfb shows nothing, only the sizes matter.
        self._tool_output(["xrandr", "--newmode", mode, "100", str(width), str(width + 1), str(width + 2),
                           str(width + 3), str(height), str(height + 1), str(height + 2), str(height + 3)],
                          check=False)
        self._tool_output(["xrandr", "--addmode", _XVFB_OUTPUT, mode], check=False)

        # A window manager that configures monitors itself (mutter) may set the old mode back
        # once before it takes the new one.
        def resized():
            self._tool_output(["xrandr", "--output", _XVFB_OUTPUT, "--mode", mode])
            return self._tool_output_ok(["xrandr", "--fb", mode])
        poll(resized, what=f"the screen resized to {mode}")
        self.screen = (width, height, self.screen[2])

        # The window manager has taken in the new size (and moved what it moves for it) once its
        # work area fits.
        def taken_in():
            area = self.work_area()
            return area is None or (area.x + area.width <= width and area.y + area.height <= height)
        poll(taken_in, what=f"the window manager's work area within {width}x{height}")

    def work_area(self):
        """The window manager's work area (_NET_WORKAREA of the first desktop): the screen without
        the panels, as a Geometry, or None where it tells none."""
        out = self._tool_output(["xprop", "-root", "_NET_WORKAREA"], check=False)
        if "=" not in out:
            return None
        return Geometry(*(int(v) for v in out.split("=", 1)[1].split(",")[:4]))

    def add_panel(self, edge, thickness):
        """Puts a panel `thickness` pixels wide along `edge` (left, right, top, bottom) and waits
        until the window manager's work area leaves it out."""
        # Read before the panel is there: once it is, the window manager may already leave it out.
        before = self.work_area() or Geometry(0, 0, *self.screen[:2])
        panel = self._spawn("panel", [_SYSTEM_PYTHON, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                   "panel.py"), edge, str(thickness)],
                            env=self.tool_env())
        self._servers.append(panel)
        x, y, width, height = before
        expected = {"left": Geometry(x + thickness, y, width - thickness, height),
                    "right": Geometry(x, y, width - thickness, height),
                    "top": Geometry(x, y + thickness, width, height - thickness),
                    "bottom": Geometry(x, y, width, height - thickness)}[edge]

        def reserved():
            if not panel.running:
                raise RuntimeError(f"the panel ended:\n{panel.log()}")
            return self.work_area() == expected and expected
        # A fresh interpreter connects first, then the window manager takes the strut in: on a
        # loaded machine that may take longer than a window's move.
        return poll(reserved, WINDOW_MANAGER_TIMEOUT, what=f"a work area without a {thickness} px panel at the {edge}")

    # ---- input --------------------------------------------------------------------------

    def click(self, window, x, y, button=1):
        """Clicks at (x, y) of the window's client area, and, where the one program running logs
        its pointer events, waits until the press has reached it. A click that never reaches it
        was swallowed on the way (by the window manager) and is made again, a few times at most;
        what the program does with a click that reached it is for the test to check."""
        origin = self.client_geometry(window)
        target = (str(origin.x + x), str(origin.y + y))
        running = [p for p in self._programs if p.running]
        program = running[0] if len(running) == 1 and running[0].logs_input else None
        for attempt in range(1, CLICK_ATTEMPTS + 1):
            before = program.presses_received(button) if program else 0
            self._tool_output(["xdotool", "mousemove", *target, "click", str(button)])
            if program is None:
                return
            try:
                poll(lambda: program.presses_received(button) > before or not program.running,
                     what=f"the click at {target} to reach {program.name}")
                return
            except TimeoutError:
                print(f"desktop: click {attempt} at {target} never reached {program.name}",
                      file=sys.stderr)
        raise TimeoutError(f"{CLICK_ATTEMPTS} clicks at {target} never reached {program.name}")

    def click_centre(self, window, left, top, width, height, button=1):
        """Clicks in the middle of a rectangle given in client coordinates."""
        self.click(window, left + width // 2, top + height // 2, button)

    def activate(self, window, timeout=DEFAULT_TIMEOUT):
        """Makes the window the active one, through the window manager."""
        def active():
            self._tool_output(["xdotool", "windowactivate", str(window)], check=False)
            current = self._tool_output(["xdotool", "getactivewindow"], check=False).strip()
            return current == str(window)
        poll(active, timeout, what=f"window {window} to become active")

    def wait_active(self, window, timeout=DEFAULT_TIMEOUT):
        """Waits until the window manager has made the window the active one, as a shown window
        of the program becomes: a click before then may go to the window manager instead."""
        def active():
            return self._tool_output(["xdotool", "getactivewindow"], check=False).strip() == str(window)
        poll(active, timeout, what=f"window {window} to become active")

    def park_pointer(self):
        """Moves the pointer to the screen's corner, away from every window, so that nothing
        shows the look of a control under the pointer."""
        self._tool_output(["xdotool", "mousemove", "0", "0"])

    def key(self, window, *keys):
        """Activates the window and presses the keys (xdotool key names: Return, Escape, alt+F4)."""
        self.activate(window)
        self._tool_output(["xdotool", "key", "--clearmodifiers", *keys])

    def key_down(self, window, key):
        """Activates the window and presses the key, and holds it down until key_up."""
        self.activate(window)
        self._tool_output(["xdotool", "keydown", key])

    def key_up(self, key):
        """Lets go of a key that key_down pressed."""
        self._tool_output(["xdotool", "keyup", key])

    def close(self, window):
        """Closes the window as its frame's close button does: the window manager asks the
        program to close it (WM_DELETE_WINDOW); nothing is destroyed from outside."""
        if shutil.which("wmctrl"):
            self._tool_output(["wmctrl", "-i", "-c", hex(window)])
        else:
            self.key(window, "alt+F4")  # openbox's own binding for Close

    # ---- pixels -------------------------------------------------------------------------

    def screenshot(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.tool_env(),
                              stdin=subprocess.DEVNULL, capture_output=True, check=True,
                              timeout=TOOL_TIMEOUT).stdout
        return Screenshot.from_ppm(data)

    def wait_pixel(self, x, y, condition, timeout=DEFAULT_TIMEOUT):
        """Waits until condition((r, g, b)) holds for the screen pixel at (x, y); returns it."""
        def matched():
            rgb = self.screenshot().pixel(x, y)
            return rgb if condition(rgb) else None
        return poll(matched, timeout, what=f"pixel at ({x}, {y})")
