"""The program in a Wayland session, with a headless weston as the compositor: it runs through
X11 where the X server answers, and opens on Wayland itself where DISPLAY is left set but its
server is gone."""

import functools
import glob
import os
import re
import resource
import shutil
import subprocess
import tempfile
import unittest

import desktop
import exhibits
import visit

# weston's backend that needs no screen or seat.
_HEADLESS_BACKENDS = ("/usr/lib/*/libweston-*/headless-backend.so",
                      "/usr/lib/libweston-*/headless-backend.so")
# What Qt says when asked for a platform it has no plugin for, after the list of those it has.
_AVAILABLE_PLATFORMS = re.compile(r"Available platform plugins are: ([^\n]*?)\.?$", re.MULTILINE)


def _no_core_dump():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


@functools.lru_cache(maxsize=None)
def qt_platforms():
    """The platform plugins the program's Qt finds, by the names it loads them as: asked for one
    that does not exist, Qt names the rest before it gives up."""
    result = subprocess.run([exhibits.program_path()], env=dict(os.environ, QT_QPA_PLATFORM="no-such-platform"),
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=desktop.TOOL_TIMEOUT,
                            preexec_fn=_no_core_dump, check=False)
    found = _AVAILABLE_PLATFORMS.search(result.stderr.decode(errors="replace"))
    if not found:
        raise AssertionError(f"the program named no platform plugins; it said:\n{result.stderr.decode()}")
    return [name.strip() for name in found[1].split(",")]


def _missing():
    missing = desktop.missing_tools()
    if shutil.which("weston") is None or not any(glob.glob(p) for p in _HEADLESS_BACKENDS):
        missing.append("weston with its headless backend (weston)")
    if "wayland" not in qt_platforms():
        missing.append("Qt's Wayland platform plugin (qt6-wayland)")
    return missing


def _gone_x_display():
    """A display number no X server has: no lock file, no socket in the file system or in the
    abstract namespace."""
    listening = desktop.listening_unix_sockets()
    for number in range(4000, 5000):
        socket = f"/tmp/.X11-unix/X{number}"
        if not (os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(socket)
                or "@" + socket in listening):
            return f":{number}"
    raise RuntimeError("no free X display number between 4000 and 4999")


class Weston:
    """A headless weston on a socket of its own, in a runtime folder of its own."""

    def __init__(self, d):
        self.d = d
        # A socket's path must be short, so the folder is not made inside the artifacts folder.
        self.runtime = tempfile.mkdtemp(prefix="wl-")
        self.socket = f"virdelon-{os.getpid()}"
        self.log_path = os.path.join(d.artifacts, "weston.log")
        self._popen = None

    def __enter__(self):
        env = self.d.tool_env()
        del env["DISPLAY"]
        env["XDG_RUNTIME_DIR"] = self.runtime
        with open(self.log_path, "wb") as log:
            self._popen = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", f"--socket={self.socket}", "--idle-time=0"],
                env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                start_new_session=True)
        try:
            desktop.poll(self._listening, what=f"weston to listen on {self.socket}")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _listening(self):
        if self._popen.poll() is not None:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                raise RuntimeError(f"weston ended ({self._popen.returncode}):\n{f.read()}")
        return os.path.exists(os.path.join(self.runtime, self.socket))

    def __exit__(self, *exc):
        # weston's own clients (its shell, its keyboard) are of its process group and end with it.
        if self._popen:
            desktop.end_process_group(self._popen)
        shutil.rmtree(self.runtime, ignore_errors=True)
        return False

    def session(self):
        """What a program gets from a Wayland session on this compositor; QT_QPA_PLATFORM unset,
        as a session leaves it, and the client's side of the protocol written to its log."""
        return {"QT_QPA_PLATFORM": None, "XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": self.socket,
                "XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DEBUG": "client"}


# What the client's protocol log says: a toplevel made for a surface, a title given to it, a buffer
# attached to a surface. An object is written as interface@id, or interface#id from libwayland
# 1.23 on.
_ID = r"[@#]"
_TOPLEVEL_SURFACE = re.compile(
    rf"-> xdg_wm_base{_ID}\d+\.get_xdg_surface\(new id xdg_surface{_ID}(\d+), wl_surface{_ID}(\d+)\)")
_TOPLEVEL = re.compile(rf"-> xdg_surface{_ID}(\d+)\.get_toplevel\(new id xdg_toplevel{_ID}(\d+)\)")
_TITLE = re.compile(rf'-> xdg_toplevel{_ID}(\d+)\.set_title\("(.*)"\)')
_ATTACH = re.compile(rf"-> wl_surface{_ID}(\d+)\.attach\(wl_buffer{_ID}\d+,")


def shown_toplevels(log):
    """The titles of the Wayland toplevels that were given something to show, in the order they
    were titled. Object ids are reused once destroyed, so each line is read against the objects
    as they stand at that line."""
    surface_of_xdg = {}
    surface_of_toplevel = {}
    title_of_surface = {}
    shown = []
    for line in log.splitlines():
        if m := _TOPLEVEL_SURFACE.search(line):
            surface_of_xdg[m[1]] = m[2]
        elif m := _TOPLEVEL.search(line):
            surface_of_toplevel[m[2]] = surface_of_xdg.get(m[1])
        elif m := _TITLE.search(line):
            title_of_surface[surface_of_toplevel.get(m[1])] = m[2]
        elif (m := _ATTACH.search(line)) and m[1] in title_of_surface:
            title = title_of_surface.pop(m[1])
            if title not in shown:
                shown.append(title)
    return shown


class WaylandSessionTest(visit.VisitTestCase):

    @classmethod
    def setUpClass(cls):
        # Asked here, not on import: asking Qt starts the program, which the widget tests that
        # read this module's helpers do not have.
        missing = _missing()
        if missing:
            raise unittest.SkipTest(f"not installed: {missing}")

    def test_x11_while_its_server_answers(self):
        with desktop.Desktop() as d, Weston(d) as weston:
            run, _ = self.start_visit(d, cwd=d.make_dir("cwd"), env=weston.session())
            self.assertTrue(run.running, f"the program ended; log:\n{run.log()}")
            self.assertEqual(shown_toplevels(run.log()), [], "a window was shown on Wayland as well")

    def test_wayland_where_the_x_display_is_gone(self):
        with desktop.Desktop() as d, Weston(d) as weston:
            gone = _gone_x_display()
            run = d.start(exhibits.program_path(), cwd=d.make_dir("cwd"),
                          env=dict(weston.session(), DISPLAY=gone))

            def opened():
                if not run.running:
                    self.fail(f"the program ended with exit code {run.returncode} with DISPLAY={gone} "
                              f"gone; log:\n{run.log()[-3000:]}")
                return shown_toplevels(run.log())
            with self.step("the main window on Wayland"):
                shown = desktop.poll(opened, what="a Wayland toplevel given a buffer")
            self.assertEqual(shown, [exhibits.MAIN])
            self.assertTrue(run.running, f"the program ended; log:\n{run.log()[-3000:]}")


if __name__ == "__main__":
    unittest.main()
