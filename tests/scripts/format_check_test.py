#!/usr/bin/env python3
"""tools/format-check.sh checks, and with --fix lays out, every C++ file of
the tree, the ones git does not track yet included (a new file is laid out
before its first commit), and none that git ignores; without clang-format 14
it says so.

usage: format_check_test.py SOURCE_DIR
"""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path()
LAID_OUT = "int Answer() { return 42; }\n"
OTHERWISE = "int   Answer( )\n{\n  return 42 ;}\n"


class FormatCheck(unittest.TestCase):
    def tree(self, work):
        """A git tree with the script, one tracked file laid out as
        .clang-format says, and an ignored build folder laid out otherwise."""
        for name in ("tools/format-check.sh", "tools/ensure-deps.sh", ".clang-format",
                     ".gitignore"):
            (work / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy(SOURCE / name, work / name)
        (work / "tracked.cpp").write_text(LAID_OUT)
        (work / "build").mkdir()
        (work / "build/generated.cpp").write_text(OTHERWISE)
        subprocess.run(["git", "init", "-q", str(work)], check=True)
        subprocess.run(["git", "-C", str(work), "add", "."], check=True)

    def check(self, work, *args):
        return subprocess.run(["bash", str(work / "tools/format-check.sh"), *args],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def test_a_new_file_is_checked_and_laid_out(self):
        with tempfile.TemporaryDirectory() as made:
            work = Path(made)
            self.tree(work)
            self.assertEqual(self.check(work).returncode, 0)
            (work / "新文件.cpp").write_text(OTHERWISE)
            run = self.check(work)
            self.assertEqual(run.returncode, 1, run.stderr)
            self.assertIn("新文件.cpp", run.stderr)
            self.assertNotIn("generated.cpp", run.stderr)
            self.assertEqual(self.check(work, "--fix").returncode, 0)
            self.assertEqual((work / "新文件.cpp").read_text(), LAID_OUT)
            self.assertEqual((work / "build/generated.cpp").read_text(), OTHERWISE)
            self.assertEqual(self.check(work).returncode, 0)

    def test_a_tracked_file_removed_from_the_tree_is_no_error(self):
        with tempfile.TemporaryDirectory() as made:
            work = Path(made)
            self.tree(work)
            (work / "tracked.cpp").unlink()
            run = self.check(work)
            self.assertEqual(run.returncode, 0, run.stderr)

    def test_a_missing_clang_format_is_named_not_taken_for_misformatted_files(self):
        # ZT_SKIP_DEPS=1 installs nothing; the tools the script runs, but
        # clang-format-14, are on the PATH.
        with tempfile.TemporaryDirectory() as made:
            work = Path(made) / "tree"
            work.mkdir()
            self.tree(work)
            tools = Path(made) / "bin"
            tools.mkdir()
            for tool in ("bash", "git", "dirname"):
                (tools / tool).symlink_to(shutil.which(tool))
            run = subprocess.run([str(tools / "bash"), str(work / "tools/format-check.sh")],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                 env={"PATH": str(tools), "ZT_SKIP_DEPS": "1"})
            self.assertNotEqual(run.returncode, 0)
            self.assertIn("clang-format-14 is not installed", run.stderr)
            self.assertNotIn("not laid out", run.stderr)


if __name__ == "__main__":
    SOURCE = Path(sys.argv.pop(1))
    unittest.main()
