#!/usr/bin/env python3
"""The Wine runner's session handling, with stand-ins for wine, wineserver
and wineboot on PATH and a real Xvfb: each prefix gets a display of its own,
a server it did not start is never taken over, a failed boot is retried and
never marked as done, and the session ends after its last run unless kept.

usage: wine_run_test.py WINE_RUN_SH
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from processes import alive, wait_for

WINE_RUN = ""

# `wine hold FILE` prints its display and waits for FILE; any other program
# prints its display and ends. The keeper makes the file its Windows path
# names, as the real one does once the session is up, and lives as long as
# the session is recorded (which is done once it is ready).
FAKE_WINE = """#!/bin/bash
if [ "${1##*/}" = wine_keeper.exe ]; then
  ready="${2#Z:}"
  touch "${ready//\\\\//}"
  for _ in $(seq 100); do [ -e "$WINEPREFIX/.session-display" ] && break; sleep 0.1; done
  while [ -e "$WINEPREFIX/.session-display" ]; do sleep 0.1; done
  exit 0
fi
echo "display=$DISPLAY"
if [ "$1" = hold ]; then while ! [ -e "$2" ]; do sleep 0.05; done; fi
"""
# Refuses a relative prefix, as Wine's own does.
FAKE_WINESERVER = """#!/bin/bash
case "$WINEPREFIX" in /*) ;; *) echo "not an absolute path" >&2; exit 1;; esac
echo "$1" >>"$WINEPREFIX/server.log"
"""
# Fails as often as FAKE_BOOT_FAILURES says, counting in the prefix.
FAKE_WINEBOOT = """#!/bin/bash
n=$(( $(cat "$WINEPREFIX/boots" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$WINEPREFIX/boots"
[ "$n" -gt "${FAKE_BOOT_FAILURES:-0}" ]
"""


class WineRun(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="wine-run-test-")
        self.root = Path(self.dir.name)
        tools = self.root / "tools"
        tools.mkdir()
        for name, body in (("wine", FAKE_WINE), ("wineserver", FAKE_WINESERVER),
                           ("wineboot", FAKE_WINEBOOT), ("wine_keeper.exe", "")):
            (tools / name).write_text(body)
            (tools / name).chmod(0o755)
        self.env = dict(os.environ, PATH=f"{tools}:{os.environ['PATH']}", ZT_WINE_LINGER="0",
                        ZT_WINE_KEEPER=str(tools / "wine_keeper.exe"))
        for name in ("ZT_DISPLAY", "ZT_WINE_KEEP", "DISPLAY"):
            self.env.pop(name, None)
        self.servers = []
        self.runs = []

    def tearDown(self):
        (self.root / "release").touch()
        for run in self.runs:
            run.kill()
            run.wait()
            run.stdout.close()
        for prefix in self.root.glob("prefix-*"):
            self.run_in(prefix.name, "--stop")
        for server in self.servers:
            server.kill()
            server.wait()
        self.dir.cleanup()

    def prefix(self, name):
        return self.root / name

    def run_in(self, prefix, *args, **env):
        return subprocess.run(["bash", WINE_RUN, *args], capture_output=True, text=True,
                              env=dict(self.env, ZT_WINEPREFIX=str(self.prefix(prefix)), **env),
                              timeout=60)

    def run_relative(self, prefix, *args, **env):
        """With the prefix named from the current directory, as a person types it."""
        return subprocess.run(["bash", WINE_RUN, *args], capture_output=True, text=True,
                              cwd=self.root, env=dict(self.env, ZT_WINEPREFIX=prefix, **env),
                              timeout=60)

    def start_in(self, prefix, *args, **env):
        run = subprocess.Popen(["bash", WINE_RUN, *args], stdout=subprocess.PIPE, text=True,
                               env=dict(self.env, ZT_WINEPREFIX=str(self.prefix(prefix)), **env))
        self.runs.append(run)
        return run

    def xvfb_of(self, prefix):
        return int((self.prefix(prefix) / ".xvfb.pid").read_text())

    def foreign_server(self):
        """An X server this runner did not start, on a number of its own."""
        answer = self.root / "foreign-display"
        with open(answer, "w") as f:
            server = subprocess.Popen(["Xvfb", "-displayfd", str(f.fileno()), "-nolisten", "tcp"],
                                      pass_fds=(f.fileno(),), stderr=subprocess.DEVNULL)
        self.servers.append(server)
        self.assertTrue(wait_for(lambda: answer.read_text().strip().isdigit()))
        return server, answer.read_text().strip()

    def test_runs_side_by_side_have_a_display_each_and_share_their_prefix_s(self):
        a1 = self.start_in("prefix-a", "hold", str(self.root / "release"))
        b = self.start_in("prefix-b", "hold", str(self.root / "release"))
        a2 = self.start_in("prefix-a", "hold", str(self.root / "release"))
        displays = [p.stdout.readline().strip() for p in (a1, b, a2)]
        self.assertEqual(displays[0], displays[2])
        self.assertNotEqual(displays[0], displays[1])
        for prefix, display in (("prefix-a", displays[0]), ("prefix-b", displays[1])):
            self.assertEqual(display, "display=:" + (self.prefix(prefix) / ".display").read_text().strip())
            self.assertTrue(alive(self.xvfb_of(prefix)))
        self.assertNotEqual(self.xvfb_of("prefix-a"), self.xvfb_of("prefix-b"))

        servers = [self.xvfb_of("prefix-a"), self.xvfb_of("prefix-b")]
        (self.root / "release").touch()
        for p in (a1, b, a2):
            self.assertEqual(p.wait(timeout=30), 0)
        self.assertTrue(wait_for(lambda: not any(alive(s) for s in servers)),
                        "the sessions outlived their last run")
        self.assertIn("-k", (self.prefix("prefix-a") / "server.log").read_text().split())

    def test_a_server_it_did_not_start_is_neither_used_nor_stopped(self):
        server, number = self.foreign_server()
        # Left by an earlier session that died, its number since taken by another.
        prefix = self.prefix("prefix-stale")
        prefix.mkdir()
        (prefix / ".display").write_text(number + "\n")
        (prefix / ".xvfb.pid").write_text(f"{server.pid}\n")

        self.assertEqual(self.run_in("prefix-stale", "--stop").returncode, 0)
        self.assertTrue(alive(server.pid))
        (prefix / ".display").write_text(number + "\n")
        (prefix / ".xvfb.pid").write_text(f"{server.pid}\n")
        run = self.run_in("prefix-stale", "cmd", ZT_WINE_KEEP="1")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertNotIn(f"display=:{number}\n", run.stdout)
        self.assertNotEqual(self.xvfb_of("prefix-stale"), server.pid)
        self.assertTrue(alive(server.pid))

    def test_a_run_shares_the_running_session_or_is_refused_and_never_ends_it(self):
        # A workbench on the user's display, then runs from shells without one
        # and with another.
        _, number = self.foreign_server()
        _, other = self.foreign_server()
        first = self.start_in("prefix-shared", "hold", str(self.root / "release"),
                              ZT_DISPLAY=":" + number)
        self.assertEqual(first.stdout.readline().strip(), f"display=:{number}")
        log = self.prefix("prefix-shared") / "server.log"

        shared = self.run_in("prefix-shared", "cmd")
        self.assertEqual(shared.returncode, 0, shared.stderr)
        self.assertEqual(shared.stdout, f"display=:{number}\n")
        refused = self.run_in("prefix-shared", "cmd", ZT_DISPLAY=":" + other)
        self.assertEqual(refused.returncode, 1)
        self.assertIn(f"runs on display :{number}, not :{other}", refused.stderr)
        self.assertIn("cmake/wine-run.sh --stop", refused.stderr)
        self.assertNotIn("-k", log.read_text().split())
        self.assertFalse((self.prefix("prefix-shared") / ".xvfb.pid").exists())
        self.assertIsNone(first.poll())

        (self.root / "release").touch()
        self.assertEqual(first.wait(timeout=30), 0)

    def test_a_stale_keeper_pid_is_not_taken_for_the_keeper(self):
        # The pid of a keeper that died, since taken by another process.
        prefix = self.prefix("prefix-stale-keeper")
        prefix.mkdir()
        other = subprocess.Popen(["sleep", "60"])
        self.servers.append(other)
        (prefix / ".keeper.pid").write_text(f"{other.pid}\n")
        run = self.run_in("prefix-stale-keeper", "cmd", ZT_WINE_KEEP="1")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertNotEqual(int((prefix / ".keeper.pid").read_text()), other.pid)
        self.assertTrue((prefix / ".keeper.ready").exists())

    def test_a_failed_boot_is_tried_again_and_never_marked_as_done(self):
        cases = [  # failing boots before one succeeds, run's exit code, boots tried, booted
            (1, 0, 2, True),
            (9, 1, 3, False),
        ]
        for failures, code, tries, booted in cases:
            with self.subTest(failures=failures):
                name = f"prefix-boot-{failures}"
                run = self.run_in(name, "cmd", FAKE_BOOT_FAILURES=str(failures))
                self.assertEqual(run.returncode, code, run.stderr)
                self.assertEqual(int((self.prefix(name) / "boots").read_text()), tries)
                self.assertEqual((self.prefix(name) / ".booted").exists(), booted)
        again = self.run_in("prefix-boot-9", "cmd")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertTrue((self.prefix("prefix-boot-9") / ".booted").exists())

    def test_no_session_starts_without_a_keeper(self):
        # Without it Wine's services would hold the session up for ever.
        env = dict(self.env)
        del env["ZT_WINE_KEEPER"]
        for args in (("cmd",), ("--display",)):
            with self.subTest(args=args):
                run = subprocess.run(["bash", WINE_RUN, *args], capture_output=True, text=True,
                                     env=dict(env, ZT_WINEPREFIX=str(self.prefix("prefix-none"))),
                                     timeout=60)
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertIn("no wine_keeper.exe", run.stderr)
                self.assertFalse((self.prefix("prefix-none") / ".xvfb.pid").exists())

    def test_a_kept_session_stays_until_stopped(self):
        for name, runner in (("prefix-kept", self.run_in),
                             ("prefix-kept-relative", self.run_relative)):
            with self.subTest(name):
                run = runner(name, "cmd", ZT_WINE_KEEP="1")
                self.assertEqual(run.returncode, 0, run.stderr)
                server = self.xvfb_of(name)
                time.sleep(1)
                self.assertTrue(alive(server))
                self.assertEqual(runner(name, "--stop").returncode, 0)
                self.assertTrue(wait_for(lambda: not alive(server)))
                self.assertEqual((self.prefix(name) / "server.log").read_text().split()[-1], "-k")


if __name__ == "__main__":
    WINE_RUN = sys.argv.pop(1)
    unittest.main()
