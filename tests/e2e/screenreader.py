"""Orca, the screen reader, on a private desktop, and what it said.

    bus = desktop.start_accessibility_bus()
    reader = ScreenReader(desktop, bus)
    mark = reader.mark()
    ... press keys ...
    reader.wait_spoken(lambda said: "BMW" in " ".join(said), since=mark)

Orca speaks through a speech-dispatcher of its own whose sound goes to libao's null device, so
nothing is heard; Orca's debug record keeps every utterance as a "SPEECH OUTPUT" line. Orca, its
settings, the speech server and their sockets live in private folders and on the private buses:
nothing of the user's own session, or of a screen reader running there, is touched.
"""

import functools
import os
import re
import shutil
import subprocess
import tempfile

import desktop

# Orca starts only where no other Orca of the same user runs anywhere on the machine (another
# desktop test's included), and its --replace kills that one; beside a user's own screen reader
# neither will do. Orca's debug record is written in blocks, so that a test could not follow it
# while Orca runs. This launcher runs the installed Orca with that one check left out and a record
# written line by line, at the level --debug-file sets.
_LAUNCHER = """
import runpy, sys
record = sys.argv.pop()
sys.argv[0] = "orca"
orca = runpy.run_path(sys.argv.pop(1), run_name="orca_launcher")
for check in ("otherOrcas", "other_orcas"):  # Orca 51 renamed it
    if check in orca["main"].__globals__:
        orca["main"].__globals__[check] = lambda: []
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(record, "w", encoding="utf-8", buffering=1)
sys.exit(orca["main"]())
"""

# "15:08:13.847383 - SPEECH OUTPUT: 'BMW push button.'{'established': False}"; a key's echo has
# a space before the voice: "SPEECH OUTPUT: 'space ' {...}". Orca 51 writes a long voice over
# several lines, the utterance on the first.
_SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)' ?(\{.*)?$")


def utterances(record):
    """The utterances of a part of Orca's debug record, in order."""
    return [found.group(1) for found in map(_SPEECH.search, record.splitlines()) if found]

# Orca has spoken its start and listens for the desktop's events from here on: Debian 12's Orca
# says the first, Orca 48 the second.
_LISTENING = ("ORCA: Starting ATSPI registry.", "ORCA: Starting Atspi main event loop")

START_TIMEOUT = 30.0


def orca_path():
    return shutil.which("orca")


@functools.cache
def _orca_takes(orca):
    """The options of those the test would give that this Orca takes: Orca 51 keeps its settings
    in the data folder and has neither --user-prefs nor --disable."""
    told = subprocess.run([orca, "--help"], capture_output=True, text=True, check=False).stdout
    return {option for option in ("--user-prefs", "--disable") if option in told}


def missing():
    """What is missing for a ScreenReader."""
    return [tool for tool in ("orca", "speech-dispatcher") if shutil.which(tool) is None]


def _interpreter(script):
    """The interpreter a script names on its first line (Orca runs with the system's python)."""
    with open(script, "rb") as f:
        first = f.readline().decode(errors="replace").strip()
    return first[2:].split()[0] if first.startswith("#!") else "python3"


class ScreenReader:
    """Orca with speech-dispatcher, on the desktop and the accessibility bus given; both end with
    the desktop."""

    def __init__(self, d, bus_env):
        self._desktop = d
        home = d.make_dir("screen-reader")
        self.record = os.path.join(home, "orca-debug.out")
        # A socket's path must be short, so the runtime folder is not made in the artifacts.
        runtime = tempfile.mkdtemp(prefix="sr-")
        d.add_private_dir(runtime)
        config = os.path.join(home, "config")
        self._write(os.path.join(config, "speech-dispatcher", "speechd.conf"),
                    'AudioOutputMethod "libao"\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                    'DefaultModule espeak-ng\n'
                    "DisableAutoSpawn\n")
        self._write(os.path.join(home, ".libao"), "default_driver=null\n")
        prefs = os.path.join(home, "orca")
        os.makedirs(prefs)
        env = dict(bus_env, HOME=home, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime,
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   GSETTINGS_BACKEND="memory")

        speechd = d.start("speech-dispatcher", cwd=home, env=env, args=(
            "--run-single", "--timeout", "0", "--config-dir", os.path.join(config, "speech-dispatcher")))
        socket = os.path.join(runtime, "speech-dispatcher", "speechd.sock")

        def listening():
            if not speechd.running:
                raise RuntimeError(f"speech-dispatcher ended:\n{speechd.log()}")
            return os.path.exists(socket)
        desktop.poll(listening, START_TIMEOUT, what="speech-dispatcher's socket")

        orca = orca_path()
        takes = _orca_takes(orca)
        options = (["--user-prefs", prefs] if "--user-prefs" in takes else []) \
            + (["--disable", "braille", "--disable", "braille-monitor"] if "--disable" in takes else [])
        self._orca = d.start(_interpreter(orca), cwd=home, env=env, args=(
            "-c", _LAUNCHER, orca, *options, self.record))

        def started():
            if not self._orca.running:
                raise RuntimeError(f"Orca ended:\n{self._orca.log()}")
            text = self._text()
            return any(line in text for line in _LISTENING)
        desktop.poll(started, START_TIMEOUT, what="Orca to listen")

    @staticmethod
    def _write(path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def _text(self, since=0):
        try:
            with open(self.record, "rb") as f:
                f.seek(since)
                return f.read().decode("utf-8", errors="replace")
        except FileNotFoundError:
            return ""

    def mark(self):
        """Where the record ends now: what is spoken from here on comes after it."""
        try:
            return os.path.getsize(self.record)
        except FileNotFoundError:
            return 0

    def spoken(self, since=0):
        """The utterances spoken after the mark, in order."""
        return utterances(self._text(since))

    def wait_spoken(self, condition, since, timeout=desktop.DEFAULT_TIMEOUT, what="speech"):
        """Waits until condition(utterances since the mark) holds; returns those utterances.
        TimeoutError names what was said instead."""
        last = []

        def heard():
            last[:] = self.spoken(since)
            return condition(last)
        try:
            desktop.poll(heard, timeout, what=what)
        except TimeoutError:
            raise TimeoutError(f"Orca did not speak {what} within {timeout:g} s; it said {last}") from None
        return last
