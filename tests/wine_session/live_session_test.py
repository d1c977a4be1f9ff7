#!/usr/bin/env python3
"""A workbench session under real Wine keeps answering while a second Wine
session, of another prefix, starts beside it and is stopped: the two have
displays and servers of their own. Both prefixes are copies of the booted
prefix of the test run (files linked, so the copy is cheap), made beside it
in the build: a link cannot cross to another file system, such as a /tmp
that is a tmpfs.

usage: live_session_test.py WINE_RUN_SH WORKBENCH_EXE KEEPER_EXE BOOTED_PREFIX
"""
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

from processes import alive, of_prefix, wait_for

WINE_RUN = WORKBENCH = KEEPER = BOOTED = ""
# What the runner keeps about a running session; a copy starts without it.
SESSION_FILES = {".xvfb.pid", ".display", ".keeper.pid", ".keeper.ready", ".keep", ".lock", ".users", ".reaper",
                 ".session-display", "wineserver"}
ANSWER_SECONDS = 120


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def link_if_there(source, target):
    """A file the running tests' Wine replaced meanwhile (its registry is
    saved through a temporary file) is left out."""
    try:
        os.link(source, target)
    except FileNotFoundError:
        pass


class Session:
    """The workbench with piped input, its output read line by line."""

    def __init__(self, env, data):
        self.process = subprocess.Popen(
            ["bash", WINE_RUN, WORKBENCH, "--data-dir", windows_path(data)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            self.lines.put(line.decode("utf-8", "replace"))

    def ask(self, message):
        """Sends a message; the workbench's answer line, or None."""
        self.process.stdin.write(message.encode() + b"\n")
        self.process.stdin.flush()
        deadline = time.monotonic() + ANSWER_SECONDS
        while time.monotonic() < deadline:
            try:
                line = self.lines.get(timeout=1)
            except queue.Empty:
                continue
            if line.startswith("_OnPluginMessage") and message in line:
                return line
        return None


class LiveSession(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="zt-live-session-", dir=Path(BOOTED).parent)
        self.root = Path(self.dir.name)
        self.sessions = []

    def tearDown(self):
        for session in self.sessions:
            if session.process.poll() is None:
                session.process.kill()
                session.process.wait()
        for prefix in ("session", "other", "home/.cache/z-tail-wine"):
            if (self.root / prefix).exists():
                self.wine_run(prefix, "--stop")
        self.dir.cleanup()

    def prefix(self, name):
        # Joining the test run's session boots its prefix if no test has yet.
        boot = subprocess.run(["bash", WINE_RUN, "cmd", "/c", "exit"], capture_output=True,
                              text=True, timeout=600,
                              env=dict(os.environ, ZT_WINEPREFIX=BOOTED, ZT_WINE_KEEPER=KEEPER))
        self.assertEqual(boot.returncode, 0, boot.stderr)
        copy = self.root / name
        # Links stay links: the prefix's drive Z: is the root of this machine.
        shutil.copytree(BOOTED, copy, symlinks=True, copy_function=link_if_there,
                        ignore=self.not_copied)
        return copy

    @staticmethod
    def not_copied(folder, names):
        """The session's own files, and what the tests running meanwhile put
        in their temporary directory and take away again."""
        if Path(folder).name == "Temp":
            return names
        return [n for n in names if Path(folder) == Path(BOOTED) and n in SESSION_FILES]

    def env(self, prefix):
        env = dict(os.environ, ZT_WINEPREFIX=str(self.root / prefix), ZT_WINE_KEEPER=KEEPER,
                   ZT_WINE_LINGER="0")
        for name in ("ZT_DISPLAY", "ZT_WINE_KEEP", "DISPLAY"):
            env.pop(name, None)
        return env

    def wine_run(self, prefix, *args):
        return subprocess.run(["bash", WINE_RUN, *args], env=self.env(prefix), capture_output=True,
                              text=True, timeout=ANSWER_SECONDS)

    def session_state(self, prefix):
        folder = self.root / prefix
        return (folder / ".display").read_text().strip(), int((folder / ".xvfb.pid").read_text())

    def test_a_run_without_settings_leaves_no_process(self):
        # The runner's own prefix and the keeper beside the program: nothing
        # of a session of Wine may stay once it has lingered.
        self.prefix("home/.cache/z-tail-wine")
        prefix = os.path.realpath(self.root / "home/.cache/z-tail-wine")
        env = {name: value for name, value in os.environ.items()
               if not name.startswith("ZT_") and name != "DISPLAY"}
        run = subprocess.run(["bash", WINE_RUN, WORKBENCH, "-e", "/status"], capture_output=True,
                             env=dict(env, HOME=str(self.root / "home")), timeout=ANSWER_SECONDS)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue(wait_for(lambda: not of_prefix(prefix), 30),
                        f"still running 30 s after: {of_prefix(prefix)}")

    def test_a_session_keeps_answering_while_another_starts_and_stops(self):
        self.prefix("session")
        self.prefix("other")
        data = self.root / "data"
        data.mkdir()
        session = Session(self.env("session"), data)
        self.sessions.append(session)
        self.assertIsNotNone(session.ask("hello before"), "the session never answered")
        display, xvfb = self.session_state("session")

        other = self.wine_run("other", "cmd", "/c", "echo", "%DISPLAY%")
        self.assertEqual(other.returncode, 0, other.stderr)
        other_display, other_xvfb = self.session_state("other")
        self.assertEqual(other.stdout.strip(), ":" + other_display)
        self.assertNotEqual(other_display, display)
        self.assertIsNotNone(session.ask("hello beside"))

        self.assertEqual(self.wine_run("other", "--stop").returncode, 0)
        self.assertTrue(wait_for(lambda: not alive(other_xvfb), 10))
        self.assertTrue(alive(xvfb))
        self.assertIsNotNone(session.ask("hello after"), "stopping the other session ended this one")

        session.process.stdin.write(b"/quit\n")
        session.process.stdin.close()
        self.assertEqual(session.process.wait(timeout=ANSWER_SECONDS), 0)
        self.assertTrue(wait_for(lambda: not alive(xvfb), 20), "the session outlived its command")


if __name__ == "__main__":
    WINE_RUN, WORKBENCH, KEEPER, BOOTED = sys.argv[1:5]
    del sys.argv[1:5]
    unittest.main()
