#!/usr/bin/env python3
"""Configuring refuses a version that is not four numbers the DLL's version
resource can hold, naming it, before anything is built.

usage: version_test.py CMAKE SOURCE_DIR
"""
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CMAKE = SOURCE = ""


class Version(unittest.TestCase):
    def configure_with(self, version):
        """The tree's top CMakeLists.txt with another version, configured
        alone: the check comes before anything else of the tree is read."""
        text = (Path(SOURCE) / "CMakeLists.txt").read_text()
        text, count = re.subn(r"(project\(\S+ VERSION )\S+", rf"\g<1>{version}", text, count=1)
        self.assertEqual(count, 1, "no project() with a version")
        with tempfile.TemporaryDirectory() as work:
            (Path(work) / "CMakeLists.txt").write_text(text)
            return subprocess.run([CMAKE, "-S", work, "-B", str(Path(work) / "build"), "-G", "Ninja"],
                                  capture_output=True, text=True, timeout=120)

    def test_a_version_the_resource_cannot_hold_is_refused(self):
        for version in ("1.0.1", "1.0", "1.0.0.65536"):
            with self.subTest(version=version):
                run = self.configure_with(version)
                self.assertNotEqual(run.returncode, 0)
                flat = " ".join(run.stderr.split())
                self.assertIn("version is four numbers of 0 to 65535", flat)
                self.assertIn(f"not {version}", flat)

    def test_four_numbers_pass_the_check(self):
        run = self.configure_with("65535.0.2.3")
        self.assertNotIn("version is four numbers", " ".join(run.stderr.split()))


if __name__ == "__main__":
    CMAKE, SOURCE = sys.argv[1:3]
    del sys.argv[1:3]
    unittest.main()
