"""The desktop tests' own helpers that need no desktop: python3 test_e2e_helpers.py

How a desktop entry's Exec is read, when a wait gives up, and how a display that another server
listens on is told.
"""

import os
import pathlib
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e"))

import desktop  # noqa: E402
import desktopentry  # noqa: E402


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
