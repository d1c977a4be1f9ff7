#!/usr/bin/env python3
"""A source that does not compile makes each command that builds say so: a
copy of the tree with broken sources, built from scratch by run.sh,
package.sh and screenshot.sh in turn. Each must fail, name what it is doing,
and show the compiler's error with the log's path.

usage: build_failure_test.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from own_environment import own_environment

SOURCE = Path()
MARK = "zt_broken_on_purpose"
COMMANDS = [  # script, and what the first build of the copy says it does
    ("tools/package.sh", ["configuring", "building"]),
    ("tools/run.sh", ["building"]),
    ("tools/screenshot.sh", ["building"]),
]


class BuildFailure(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory(prefix="zt-build-failure-")
        cls.tree = Path(cls.dir.name) / "tree"
        shutil.copytree(SOURCE, cls.tree, ignore=cls.not_sources)
        # Every file of the bottom layer, which all three commands build.
        for source in (cls.tree / "src" / "zt" / "text").rglob("*.cpp"):
            with open(source, "a", encoding="utf-8") as f:
                f.write(f"\nint {MARK} = ;\n")

    @staticmethod
    def not_sources(folder, names):
        """The repository and the build directories at the top."""
        top = Path(folder) == SOURCE
        return [n for n in names if n == ".git" or (top and n.startswith("build")
                                                     and (SOURCE / n).is_dir())]

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_each_command_shows_the_compiler_error(self):
        build = Path(self.dir.name) / "build"
        env = own_environment(ZT_BUILD_DIR=str(build), ZT_SKIP_DEPS="1",
                              CMAKE_BUILD_PARALLEL_LEVEL="2")
        for script, stages in COMMANDS:
            with self.subTest(script=script):
                run = subprocess.run(["bash", str(self.tree / script)], env=env,
                                     stdin=subprocess.DEVNULL, capture_output=True,
                                     text=True, timeout=600)
                said = run.stdout + run.stderr
                self.assertNotEqual(run.returncode, 0, said)
                self.assertRegex(said, rf"src/zt/text/[\w/]+\.cpp:\d+:\d+: error: .*\n.*{MARK}")
                self.assertIn(str(build / "build.log"), run.stderr)
                for stage in stages:
                    self.assertRegex(run.stderr, rf"(?m)^{stage} ")


if __name__ == "__main__":
    SOURCE = Path(sys.argv.pop(1))
    unittest.main()
