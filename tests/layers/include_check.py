#!/usr/bin/env python3
"""Fails when a file of one layer includes a header of a higher layer.

    include_check.py SOURCE_DIR LAYER...

The layers are given bottom first, one folder of SOURCE_DIR each. A file may
include headers of its own layer and of the layers below it. Every folder of
SOURCE_DIR must be a layer, and every quoted include naming a folder must name
one, so a new folder or a stray path cannot slip past the rule.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCES = {".h", ".hpp", ".c", ".cpp", ".inc"}


def violations(root, layers):
    rank = {layer: i for i, layer in enumerate(layers)}
    for folder in sorted(p for p in root.iterdir() if p.is_dir()):
        if folder.name not in rank:
            yield f"{folder.name}/: a folder that is no layer"
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        relative = path.relative_to(root)
        if len(relative.parts) < 2 or relative.parts[0] not in rank:
            continue
        own = relative.parts[0]
        text = path.read_text(encoding="utf-8", errors="replace")
        for header in INCLUDE.findall(text):
            if "/" not in header:
                continue  # beside the file, in its own folder
            target = header.split("/", 1)[0]
            if target not in rank:
                yield f"{relative.as_posix()}: includes {header}, outside every layer"
            elif rank[target] > rank[own]:
                yield f"{relative.as_posix()}: includes {header}, from {target} above {own}"


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    root = pathlib.Path(sys.argv[1])
    found = list(violations(root, sys.argv[2:]))
    for line in found:
        print(line)
    print(f"{len(found)} include(s) against the layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
