#!/usr/bin/env python3
"""The generator refuses a wrong line of the registry of operations with the
registry's file and line and what is wrong in it, before it writes the
client's header: the build would otherwise fail in the generated code, far
from the line, or with a Python traceback.

usage: registry_line_test.py SOURCE_DIR
"""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path()

# A line added at the registry's end, and what the error says of it.
WRONG_LINES = [
    ("取 测试值 | flag | int64 account | inferred no-permission |", r"name '取 测试值'"),
    (" | flag | int64 account | inferred no-permission |", r"name ''"),
    ("取测试值? | flag | int64 account | inferred no-permission |", r"name '取测试值\?'"),
    ("1取测试值 | flag | int64 account | inferred no-permission |", r"name '1取测试值'"),
    ("取测试值😀 | flag | int64 account | inferred no-permission |", r"name '取测试值😀'"),
    ("取测试值한 | flag | int64 account | inferred no-permission |", r"name .*GBK lacks"),
    ("delete | flag | int64 account | inferred no-permission |", r"name 'delete': a word C\+\+"),
    ("取测试值 | flag | int64 default | inferred no-permission |",
     r"parameter name 'default': a word C\+\+ keeps"),
    ("取测试值 | bool | int64 account | inferred no-permission |", r"result 'bool'"),
    ("取测试值 | flag | long account | inferred no-permission |", r"unknown kind 'long'"),
    ("取测试值 | flag | int64 account | inferred no-permision |", r"marks .*known are"),
    ("取测试值 | flag | int32?=abc level | inferred no-permission |", r"int32\?=abc: .*'abc'"),
    ("取测试值 | flag | int32?=0[5..1] level | inferred no-permission |",
     r"int32\?=0\[5\.\.1\]: the range"),
    ("取测试值 | flag | int32>=0x100000000 level | inferred no-permission |",
     r"int32>=0x100000000: '0x100000000'"),
]


class WrongLine(unittest.TestCase):
    def test_each_wrong_line_is_named_with_its_file_and_line(self):
        registry = (SOURCE / "src/zt/hostapi/catalogue.txt").read_text(encoding="utf-8")
        line = registry.count("\n") + 1
        for wrong, error in WRONG_LINES:
            with self.subTest(line=wrong), tempfile.TemporaryDirectory() as work:
                changed = Path(work) / "catalogue.txt"
                changed.write_text(registry + wrong + "\n", encoding="utf-8")
                run = subprocess.run(
                    [sys.executable, str(SOURCE / "cmake/generate_catalogue.py"), str(changed),
                     "--permissions", str(SOURCE / "src/zt/contract/permissions.txt"),
                     "--templates", str(SOURCE / "src/zt/hostapi"),
                     "--out", work], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                self.assertNotEqual(run.returncode, 0)
                self.assertRegex(run.stderr, rf"catalogue\.txt:{line}: {error}")
                self.assertNotIn("Traceback", run.stderr)
                self.assertFalse((Path(work) / "zt").exists())


if __name__ == "__main__":
    SOURCE = Path(sys.argv.pop(1))
    sys.dont_write_bytecode = True
    unittest.main()
