#!/usr/bin/env python3
"""The layer checker on small trees that break each of its rules once."""
import pathlib
import subprocess
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import include_check  # noqa: E402

FIXTURE = pathlib.Path(__file__).parent / "upward"
CIRCLE = pathlib.Path(__file__).parent / "circle"


class IncludeCheckTest(unittest.TestCase):
    # notes/ holds no sources: it needs no layer.
    def test_finds_the_upward_include_the_stray_path_and_the_stray_folder(self):
        found = list(include_check.violations(FIXTURE, ["sdk/low", "base", "hostapi"]))
        self.assertEqual(found, [
            "sdk/stray/: a folder that is no layer",
            "stray/: a folder that is no layer",
            "base/uses_client.cpp: includes hostapi/client.h, from hostapi above base",
            "base/uses_client.cpp: includes elsewhere/thing.h, outside every layer",
            "sdk/low/uses_base.h: includes base/own.h, from base above sdk/low",
        ])

    def test_the_same_include_runs_down_once_the_order_turns(self):
        found = list(include_check.violations(
            FIXTURE, ["elsewhere", "hostapi", "base", "stray", "sdk/low", "sdk/stray"]))
        self.assertEqual(found, [])

    def test_layers_of_another_tree_lie_below_all(self):
        found = list(include_check.violations(FIXTURE, ["sdk/low", "base", "hostapi"],
                                              below=["elsewhere"]))
        self.assertEqual(found, [
            "sdk/stray/: a folder that is no layer",
            "stray/: a folder that is no layer",
            "base/uses_client.cpp: includes hostapi/client.h, from hostapi above base",
            "sdk/low/uses_base.h: includes base/own.h, from base above sdk/low",
        ])

    # By folder and beside the file, a file including itself; a file that only
    # includes files of a circle is in none.
    def test_finds_each_circle_once(self):
        self.assertEqual(list(include_check.violations(CIRCLE, ["ring"])), [
            "ring/a.h -> ring/b.h -> ring/c.h -> ring/a.h: files that include each other in "
            "a circle",
            "ring/self.h -> ring/self.h: files that include each other in a circle",
        ])

    def test_a_failed_check_says_how_to_mend_it(self):
        run = subprocess.run([sys.executable, str(pathlib.Path(include_check.__file__)),
                              "ZT_TOOL_LAYERS in tools/CMakeLists.txt", "--below", "elsewhere",
                              "--", str(FIXTURE), "sdk/low", "base", "hostapi"],
                             stdout=subprocess.PIPE, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("4 faults against the layers sdk/low, base, hostapi (ZT_TOOL_LAYERS in "
                      "tools/CMakeLists.txt, bottom first)", run.stdout)
        self.assertIn("move the included code down to the including file's layer or below, "
                      "or the including file up", run.stdout)
        self.assertIn("add a new folder to the layers", run.stdout)
        self.assertIn("break a circle by moving what its files share into a file of its own",
                      run.stdout)


if __name__ == "__main__":
    unittest.main()
