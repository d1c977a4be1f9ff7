#!/usr/bin/env python3
"""The commands refuse a wrong argument at once, with exit code 2 and a line
that names it, before they install or build anything.

usage: usage_test.py SOURCE_DIR
"""
import os
import signal
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from own_environment import own_environment

SOURCE = Path()


class Usage(unittest.TestCase):
    def run_script(self, script, *args, **env):
        """The script's run, ended with all it started if it takes more than a
        usage error's moment. Its build directory does not exist, and must not
        after the run: nothing may be built."""
        environment = own_environment(ZT_BUILD_DIR=str(SOURCE / "build-usage-test-none"),
                                      ZT_SKIP_DEPS="1", **env)
        run = subprocess.Popen(["bash", str(SOURCE / script), *args], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, env=environment,
                               start_new_session=True)
        try:
            out, err = run.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(run.pid, signal.SIGKILL)
            out, err = run.communicate()
        return subprocess.CompletedProcess(run.args, run.returncode, out, err)

    def tearDown(self):
        for made in SOURCE.glob("build-usage-test-none*"):
            subprocess.run(["rm", "-rf", str(made)], check=True)

    def test_fuzz_seconds_must_be_a_positive_whole_number(self):
        # libFuzzer takes 0 as "no limit", and a word as 0.
        for seconds in ("abc", "0", "-5", "1.5"):
            with self.subTest(seconds=seconds):
                run = self.run_script("tools/fuzz.sh", seconds)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertIn(f'fuzz.sh: SECONDS is a whole number from 1 on, not "{seconds}"',
                              run.stderr)
                self.assertFalse((SOURCE / "build-usage-test-none-fuzz").exists())

    def test_an_argument_a_command_does_not_take_is_refused(self):
        for script, args, said in [
                ("tools/test.sh", ["--fast"], 'test.sh: takes no arguments, not "--fast"'),
                ("tools/sanitize.sh", ["x"], 'sanitize.sh: takes no arguments, not "x"'),
                ("tools/package.sh", ["--zip"], 'package.sh: takes no arguments, not "--zip"'),
                ("tools/format-check.sh", ["--fxi"],
                 'format-check.sh: takes --fix or nothing, not "--fxi"'),
                ("tools/format-check.sh", ["--fix", "a.cpp"],
                 'format-check.sh: takes --fix or nothing, not "--fix a.cpp"')]:
            with self.subTest(script=script, args=args):
                run = self.run_script(script, *args)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertIn(said, run.stderr)
                self.assertFalse(any(SOURCE.glob("build-usage-test-none*")))

    def test_wine_run_names_a_missing_tool(self):
        # A PATH of every command there is but Wine's and Xvfb.
        with tempfile.TemporaryDirectory() as tools:
            for directory in ("/usr/bin", "/bin"):
                for name in os.listdir(directory):
                    if name.startswith(("wine", "Xvfb")) or os.path.exists(Path(tools, name)):
                        continue
                    os.symlink(Path(directory, name), Path(tools, name))
            for missing in ("wine", "Xvfb"):
                with self.subTest(missing=missing), tempfile.TemporaryDirectory() as prefix:
                    run = self.run_script("cmake/wine-run.sh", "program.exe", PATH=tools,
                                          ZT_WINEPREFIX=prefix)
                    self.assertEqual(run.returncode, 127, run.stderr)
                    self.assertIn(f"wine-run.sh: {missing} is not installed; on Debian 12:",
                                  run.stderr)
                    if missing == "wine":  # then Xvfb alone is missing
                        os.symlink("/usr/bin/true", Path(tools, "wine"))

    def test_test_sh_checks_its_fuzz_seconds_before_it_builds(self):
        run = self.run_script("tools/test.sh", ZT_FUZZ_SECONDS="forever")
        self.assertEqual(run.returncode, 2, run.stderr)
        self.assertIn('SECONDS is a whole number from 1 on, not "forever"', run.stderr)
        self.assertFalse((SOURCE / "build-usage-test-none").exists())


if __name__ == "__main__":
    SOURCE = Path(sys.argv.pop(1))
    unittest.main()
