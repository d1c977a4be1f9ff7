#!/usr/bin/env python3
"""Fails when a file of one layer includes a header of a higher layer.

    include_check.py SOURCE_DIR LAYER...

The layers are given bottom first, one folder of SOURCE_DIR each, named by
its path below SOURCE_DIR (a layer may sit in a folder that only holds
layers, as zt/text does). A file may include headers of its own layer and of
the layers below it. Every folder of SOURCE_DIR must be a layer, lie in one
or hold only layers, and every quoted include naming a folder must name one,
so a new folder or a stray path cannot slip past the rule.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCES = {".h", ".hpp", ".c", ".cpp", ".inc"}


def layer_of(parts, rank):
    """The longest leading run of PARTS that names a layer, or None."""
    for n in range(len(parts), 0, -1):
        name = "/".join(parts[:n])
        if name in rank:
            return name
    return None


def violations(root, layers):
    rank = {layer: i for i, layer in enumerate(layers)}
    holders = {"/".join(layer.split("/")[:n]) for layer in layers
               for n in range(1, layer.count("/") + 1)}
    for folder in sorted(p for p in root.rglob("*") if p.is_dir()):
        parts = folder.relative_to(root).parts
        if layer_of(parts, rank) is None and "/".join(parts) not in holders:
            yield f"{'/'.join(parts)}/: a folder that is no layer"
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        relative = path.relative_to(root)
        own = layer_of(relative.parts[:-1], rank)
        if own is None:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for header in INCLUDE.findall(text):
            if "/" not in header:
                continue  # beside the file, in its own folder
            target = layer_of(header.split("/")[:-1], rank)
            if target is None:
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
    if not found:
        print("0 faults against the layers")
        return 0
    faults = f"{len(found)} fault" + ("s" if len(found) > 1 else "")
    print(f"{faults} against the layers {', '.join(sys.argv[2:])} (ZT_LAYERS in "
          "src/CMakeLists.txt, bottom first): move the included code down to the including "
          "file's layer or below, or the including file up; add a new folder to ZT_LAYERS")
    return 1


if __name__ == "__main__":
    sys.exit(main())
