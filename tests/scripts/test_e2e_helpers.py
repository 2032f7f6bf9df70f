"""The desktop tests' own helpers that need no desktop: python3 test_e2e_helpers.py

How a desktop entry's Exec is read, how the catalog and the window definitions are read, when a
wait gives up, and how a display that another server listens on is told.
"""

import os
import pathlib
import socket
import subprocess
import sys
import textwrap
import time
import unittest

E2E = pathlib.Path(__file__).resolve().parents[1] / "e2e"
sys.path.insert(0, str(E2E))

import catalog  # noqa: E402
import desktop  # noqa: E402
import desktopentry  # noqa: E402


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


if __name__ == "__main__":
    unittest.main()
