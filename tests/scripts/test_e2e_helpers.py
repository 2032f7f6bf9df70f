"""The desktop tests' own helpers that need no desktop: python3 test_e2e_helpers.py

How a desktop entry's Exec is read, how the catalog and the window definitions are read, when a
wait gives up, how a display that another server listens on is told, and how the folder of X
servers' sockets is made.
"""

import os
import pathlib
import shutil
import socket
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest

E2E = pathlib.Path(__file__).resolve().parents[1] / "e2e"
sys.path.insert(0, str(E2E))

import catalog  # noqa: E402
import desktop  # noqa: E402
import desktopentry  # noqa: E402
import screenreader  # noqa: E402


def catalog_source(entries):
    return "const Entry kEntries[] = {\n" + entries + "\n};\n// clang-format on\n"


class CatalogReader(unittest.TestCase):
    ROW = 'exhibit("auto\\\\x\\\\1.jpg", "Модель: X", "Год выпуска: 1900", "Тип кузова: КУПЕ")'
    EXHIBIT = catalog.Exhibit("auto\\x\\1.jpg", "Модель: X", "Год выпуска: 1900", "Тип кузова: КУПЕ")

    # (what, the table's entries, the entries read)
    CASES = [
        ("exhibits and cleared rows, a comment line passed over",
         f'{{Brand::X, "TFormX", "Button1", A,\n// a note\n {{{ROW}, {ROW}, cleared, cleared}}}}',
         [catalog.Entry("TFormX", "Button1", "A", [EXHIBIT, EXHIBIT, None, None])]),
        ("escapes: a Cyrillic letter spelled out, a quotation mark",
         '{Brand::X, "TFormX", "b", B, {exhibit("p", "6\\u0421 \\"Z\\"", "y", "t"), cleared,'
         ' cleared, cleared}}',
         [catalog.Entry("TFormX", "b", "B", [catalog.Exhibit("p", '6\u0421 "Z"', "y", "t"), None,
                                             None, None])]),
    ]
    # (what, the table's entries)
    MALFORMED = [
        ("three rows", f'{{Brand::X, "W", "B", A, {{{ROW}, {ROW}, cleared}}}}'),
        ("an exhibit of three lines", '{Brand::X, "W", "B", A, {exhibit("p", "m", "y"), cleared,'
                                      ' cleared, cleared}}'),
        ("an escape C++ reads otherwise", '{Brand::X, "W", "B\\x41", A, {cleared, cleared,'
                                          ' cleared, cleared}}'),
        ("no fill order", f'{{Brand::X, "W", "B", {{{ROW}, {ROW}, cleared, cleared}}}}'),
    ]

    def test_entries(self):
        for what, entries, expected in self.CASES:
            with self.subTest(what):
                self.assertEqual(catalog.read_entries(catalog_source(entries)), expected)

    def test_malformed_tables_are_refused(self):
        for what, entries in self.MALFORMED + [("no table", None)]:
            with self.subTest(what):
                source = catalog_source(entries) if entries else "int x;"
                with self.assertRaises(catalog.CatalogFormError):
                    catalog.read_entries(source)

    def test_each_entry_has_its_button_in_its_window_definition(self):
        windows = catalog.window_controls()
        for entry in catalog.entries():
            with self.subTest(f"{entry.window} {entry.button}"):
                self.assertEqual(windows[entry.window][entry.button].kind, "CaptionButton")

    def test_a_definition_s_controls(self):
        definition = ('<ui version="4.0"><class>TFormX</class><widget class="QWidget" name="TFormX">'
                      '<widget class="CaptionButton" name="b"><property name="geometry"><rect><x>1'
                      '</x><y>2</y><width>3</width><height>4</height></rect></property>'
                      '<property name="text"><string notr="true">Разное </string></property>'
                      '</widget></widget></ui>')
        window_class, controls = catalog.read_controls(definition)
        self.assertEqual(window_class, "TFormX")
        self.assertEqual(controls["b"], catalog.Control("CaptionButton", "Разное ", (1, 2, 3, 4)))


class ExecArguments(unittest.TestCase):
    # (what, the value as the entry's file holds it, the command line it gives)
    CASES = [
        ("a plain path", "/usr/bin/virdelon", ["/usr/bin/virdelon"]),
        ("a path with a space, quoted", '"/home/a/My Projects/bin/virdelon"',
         ["/home/a/My Projects/bin/virdelon"]),
        ("quote, backquote, dollar and backslash escaped in quotes",
         r'"/a\\"b\\`c\\$d\\\\e"', ['/a"b`c$d\\e']),
        ("field codes left out, %% read as %", '"/x%%y" --flag %U %f', ["/x%y", "--flag"]),
        ("words apart", "/bin/prog  -a b", ["/bin/prog", "-a", "b"]),
        ("a string's \\s is a space that parts words", r"/a\sb", ["/a", "b"]),
    ]

    def test_command_lines(self):
        for what, value, expected in self.CASES:
            with self.subTest(what):
                self.assertEqual(desktopentry.exec_arguments(desktopentry.unescape(value)), expected)

    def test_malformed_values(self):
        for value in ('"/no/end', '"/a\\q"', '"/a %f"', "/a %z"):
            with self.subTest(value), self.assertRaises(ValueError):
                desktopentry.exec_arguments(value)


class OrcaUtterances(unittest.TestCase):
    # (what, lines of Orca's debug record, the utterances read from them)
    CASES = [
        ("Debian 12's Orca, voice on the line",
         "15:08:13.847383 - SPEECH OUTPUT: 'BMW push button.'{'established': False}",
         ["BMW push button."]),
        ("a key's echo, a space before the voice",
         "15:08:14.1 - SPEECH OUTPUT: 'space ' {'established': False}", ["space "]),
        ("no voice at all", "15:08:14.2 - SPEECH OUTPUT: 'Вирделон'", ["Вирделон"]),
        ("Orca 51's voice over three lines",
         "11:16:32.407426 - SPEECH OUTPUT: 'space'{'established': 'False',\n"
         "                   'family': \"{'dialect': 'None', 'gender': 'None'}\",\n"
         "                   'voice-type': 'default'}\n"
         "11:16:32.407463 - GSETTINGS REGISTRY: keybindings/keyboard-layout using default value = 'desktop'\n"
         "11:16:33.296840 - SPEECH OUTPUT: 'Автомобили Германии frame'{'voice-type': 'system'}",
         ["space", "Автомобили Германии frame"]),
        ("an utterance with quotes in it",
         "1 - SPEECH OUTPUT: 'it's 'BMW' here'{'established': False}", ["it's 'BMW' here"]),
    ]

    def test_utterances(self):
        for what, record, expected in self.CASES:
            with self.subTest(what):
                self.assertEqual(screenreader.utterances(record), expected)


class Poll(unittest.TestCase):
    def test_a_slow_look_that_ends_after_the_deadline_is_taken_again(self):
        # The first look takes longer than the whole wait and sees the state from before; the
        # state has changed by then, and a second look sees it.
        looks = []

        def condition():
            looks.append(time.monotonic())
            if len(looks) == 1:
                time.sleep(0.3)
                return None
            return "changed"
        self.assertEqual(desktop.poll(condition, timeout=0.1), "changed")
        self.assertEqual(len(looks), 2)

    def test_gives_up_after_a_look_begun_past_the_deadline(self):
        started = time.monotonic()
        looks = []
        with self.assertRaises(TimeoutError):
            desktop.poll(lambda: looks.append(time.monotonic()), timeout=0.2, what="nothing")
        self.assertGreaterEqual(looks[-1] - started, 0.2)


class StopOnTerminate(unittest.TestCase):
    def test_a_terminated_run_still_ends_what_it_started(self):
        # A run that started a process of its own and is then sent SIGTERM, as CTest sends it
        # when a test runs out of time: its cleanup still ends that process.
        child = textwrap.dedent("""
            import subprocess, sys, time
            sys.path.insert(0, sys.argv[1])
            import desktop
            desktop.stop_on_terminate()
            started = subprocess.Popen(["sleep", "600"], start_new_session=True)
            try:
                print(started.pid, flush=True)
                time.sleep(600)
            finally:
                desktop.end_process_group(started)
        """)
        run = subprocess.Popen([sys.executable, "-c", child, str(E2E)], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
        started = int(run.stdout.readline())
        run.terminate()
        run.wait(30)
        self.assertFalse(os.path.exists(f"/proc/{started}"), "the process it started is still there")


class RunnerSkips(unittest.TestCase):
    """run.py's verdict on skips: CTest's exit code 77 only where nothing ran, every skip written
    to the skip log, and a run that fails where a skipped test was to run."""

    MODULE = textwrap.dedent("""
        import unittest

        class Case(unittest.TestCase):
            def test_ran(self):
                pass

            def test_under_each(self):
                # as many skipped subtests as tests run
                for name in ("here", "gone", "away"):
                    with self.subTest(tool=name):
                        if name != "here":
                            self.skipTest(f"not installed: {name}")

        class Whole(unittest.TestCase):
            def test_skipped(self):
                self.skipTest("not installed: nothing")
    """)
    DESKTOP_TOOLS = ("Xvfb", "openbox", "xdotool")

    # (what, the tests named, whether the desktop's tools are there, VIRDELON_E2E_MUST_RUN,
    # exit code, how many skips the log holds)
    CASES = [
        ("subtests skipped, the rest ran", "fixture.Case", True, "", 0, 2),
        ("every test skipped whole", "fixture.Whole", True, "", 77, 1),
        ("a skipped subtest that was to run", "fixture.Case", True, "*", 1, 2),
        ("a skipped test not among those to run", "fixture.Whole", True, "fixture.Case.*", 77, 1),
        ("a skipped test among those to run", "fixture.Whole", True, "other.* fixture.Whole.*", 1, 1),
        ("the desktop's tools missing", "fixture", False, "", 77, 1),
        ("the desktop's tools missing where the module was to run", "fixture", False, "fixture", 1, 1),
    ]

    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="runner-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        (self.folder / "fixture.py").write_text(self.MODULE, encoding="utf-8")
        # Stand-ins for the desktop's tools, found on PATH.
        tools = self.folder / "tools"
        tools.mkdir()
        for name in self.DESKTOP_TOOLS:
            (tools / name).write_text("#!/bin/sh\nexit 1\n", encoding="utf-8")
            (tools / name).chmod(0o755)

    def run_runner(self, tests, tools_there, must_run):
        log = self.folder / "skips.txt"
        log.unlink(missing_ok=True)
        env = dict(os.environ, PYTHONPATH=str(self.folder), PYTHONDONTWRITEBYTECODE="1",
                   VIRDELON_E2E_SKIP_LOG=str(log), VIRDELON_E2E_MUST_RUN=must_run,
                   PATH=str(self.folder / "tools") if tools_there else str(self.folder))
        result = subprocess.run([sys.executable, str(E2E / "run.py"), tests], cwd=self.folder, env=env,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
        skips = log.read_text(encoding="utf-8").splitlines() if log.exists() else []
        return result, skips

    def test_verdicts(self):
        for what, tests, tools_there, must_run, code, skipped in self.CASES:
            with self.subTest(what):
                result, skips = self.run_runner(tests, tools_there, must_run)
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertEqual(len(skips), skipped, skips)
                self.assertTrue(all("not installed" in line for line in skips), skips)


class ForeignXListeners(unittest.TestCase):
    def test_a_socket_of_the_display_held_by_another_process(self):
        # An abstract socket, as a server outside a chroot has it, of a display nobody uses.
        number = 60000 + os.getpid() % 5000
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(listener.close)
        self.assertEqual(desktop.foreign_x_listeners(os.getpid(), number), [])
        listener.bind(f"\0/tmp/.X11-unix/X{number}")
        listener.listen()
        self.assertEqual(desktop.foreign_x_listeners(os.getpid(), number), [])
        other = subprocess.Popen(["sleep", "60"])
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        self.assertEqual(desktop.foreign_x_listeners(other.pid, number), [f"@/tmp/.X11-unix/X{number}"])


class XSocketFolder(unittest.TestCase):
    def test_made_writable_by_all_and_a_wrong_one_refused(self):
        parent = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, parent)
        folder = os.path.join(parent, ".X11-unix")
        old_umask = os.umask(0o022)
        self.addCleanup(os.umask, old_umask)
        desktop.ensure_x_socket_folder(folder)
        self.assertEqual(os.stat(folder).st_mode & 0o7777, 0o1777)
        desktop.ensure_x_socket_folder(folder)
        # As mutter leaves it, made under the umask.
        os.chmod(folder, 0o1755)
        with self.assertRaisesRegex(RuntimeError, "mode 1755, not 1777"):
            desktop.ensure_x_socket_folder(folder)


if __name__ == "__main__":
    unittest.main()
