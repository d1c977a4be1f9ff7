#!/usr/bin/env python3
"""The shipped DLL carries the operations' names, which the lookup needs,
and none of the descriptions that only the reference and the tests use.

    dll_strings_test.py --registry catalogue.txt --dll DLL
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "cmake"))
import catalogue_registry  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--registry", required=True)
    parser.add_argument("--dll", required=True)
    args = parser.parse_args()
    ops = catalogue_registry.read_registry(args.registry)
    with open(args.dll, "rb") as f:
        dll = f.read()
    missing = [op.name for op in ops if not op.local and op.name.encode("gbk") not in dll]
    descriptions = set()
    for op in ops:
        if op.note:
            descriptions.add(op.note)
        if len(op.params) > 1:
            descriptions.add(", ".join(p.doc for p in op.params))
    found = sorted(d for d in descriptions if d.encode("gbk") in dll)
    for name in missing:
        print(f"name missing from the DLL: {name}")
    for text in found:
        print(f"description in the DLL: {text}")
    print(f"{len(descriptions)} descriptions searched, {len(found)} found; "
          f"{len(missing)} names missing")
    return 1 if found or missing else 0


if __name__ == "__main__":
    sys.exit(main())
