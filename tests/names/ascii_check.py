#!/usr/bin/env python3
"""Fails when a GoogleTest suite or test under TESTS_DIR has a name that is
not plain ASCII: such names are compiled as GBK, print garbled in ctest and
cannot be selected with ctest -R.

    ascii_check.py TESTS_DIR
"""
import pathlib
import re
import sys

DEFINITION = re.compile(r"^\s*(?:TEST|TEST_F|TEST_P|TYPED_TEST)\(\s*([^,]+),\s*([^)]+)\)",
                        re.MULTILINE)


def main():
    root = pathlib.Path(sys.argv[1])
    bad = []
    for path in sorted(root.rglob("*.cpp")):
        text = path.read_text(encoding="utf-8", errors="replace")
        for suite, test in DEFINITION.findall(text):
            name = f"{suite.strip()}.{test.strip()}"
            if not name.isascii():
                bad.append(f"{path.relative_to(root).as_posix()}: {name}")
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
