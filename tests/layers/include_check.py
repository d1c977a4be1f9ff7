#!/usr/bin/env python3
"""Fails when a file of one layer includes a header of a higher layer, or
when files include each other in a circle.

    include_check.py DECLARED [--below LAYER... --] SOURCE_DIR LAYER...

The layers are given bottom first, one folder of SOURCE_DIR each, named by
its path below SOURCE_DIR (a layer may sit in a folder that only holds
layers, as zt/text does). A file may include headers of its own layer and of
the layers below it; those given with --below lie below them all, in
another tree that is checked on its own. Every folder of SOURCE_DIR that
holds sources must be a layer, lie in one or hold only layers, and every
quoted include naming a folder must name one, so a new folder or a stray
path cannot slip past the rule. DECLARED says where the layers are declared,
for the message ("ZT_LAYERS in src/CMakeLists.txt").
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


def sources(root):
    return sorted(p for p in root.rglob("*") if p.suffix in SOURCES and p.is_file())


def includes(root):
    """Each source of ROOT by its path below ROOT, with the quoted includes it writes."""
    return {path.relative_to(root).as_posix():
            INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace"))
            for path in sources(root)}


def included_file(root, including, header):
    """The file of ROOT a quoted include names (by folder from ROOT, or beside the
    including file), or None for one elsewhere (another tree, a generated header)."""
    for candidate in (header, (pathlib.PurePosixPath(including).parent / header).as_posix()):
        if "/" in header and candidate != header:
            continue
        if (root / candidate).is_file():
            return candidate
    return None


def circles(root, written):
    """Each circle of includes once, starting at its least file."""
    graph = {f: [t for h in hs if (t := included_file(root, f, h)) is not None]
             for f, hs in written.items()}
    found = []
    state = {}  # file: 1 while on the path, 2 once done
    for start in sorted(graph):
        if start in state:
            continue
        path = [start]
        state[start] = 1
        pending = [iter(graph[start])]
        while pending:
            target = next(pending[-1], None)
            if target is None:
                state[path.pop()] = 2
                pending.pop()
            elif state.get(target) == 1:
                ring = path[path.index(target):]
                least = ring.index(min(ring))
                ring = ring[least:] + ring[:least]
                if ring not in found:
                    found.append(ring)
            elif target not in state and target in graph:
                state[target] = 1
                path.append(target)
                pending.append(iter(graph[target]))
    return sorted(found)


def violations(root, layers, below=()):
    rank = {layer: -1 for layer in below}
    rank.update({layer: i for i, layer in enumerate(layers)})
    holders = {"/".join(layer.split("/")[:n]) for layer in layers
               for n in range(1, layer.count("/") + 1)}
    for folder in sorted(p for p in root.rglob("*") if p.is_dir()):
        parts = folder.relative_to(root).parts
        if layer_of(parts, rank) is None and "/".join(parts) not in holders and sources(folder):
            yield f"{'/'.join(parts)}/: a folder that is no layer"
    written = includes(root)
    for relative, headers in written.items():
        own = layer_of(relative.split("/")[:-1], rank)
        if own is None:
            continue
        for header in headers:
            if "/" not in header:
                continue  # beside the file, in its own folder
            target = layer_of(header.split("/")[:-1], rank)
            if target is None:
                yield f"{relative}: includes {header}, outside every layer"
            elif rank[target] > rank[own]:
                yield f"{relative}: includes {header}, from {target} above {own}"
    for ring in circles(root, written):
        yield f"{' -> '.join(ring + ring[:1])}: files that include each other in a circle"


def main():
    args = sys.argv[1:]
    below = []
    if len(args) > 1 and args[1] == "--below":
        if "--" not in args:
            sys.exit(__doc__)
        end = args.index("--")
        below, args = args[2:end], args[:1] + args[end + 1:]
    if len(args) < 3:
        sys.exit(__doc__)
    declared, root, layers = args[0], pathlib.Path(args[1]), args[2:]
    found = list(violations(root, layers, below))
    for line in found:
        print(line)
    if not found:
        print("0 faults against the layers")
        return 0
    faults = f"{len(found)} fault" + ("s" if len(found) > 1 else "")
    print(f"{faults} against the layers {', '.join(layers)} ({declared}, bottom first): move "
          "the included code down to the including file's layer or below, or the including "
          "file up; add a new folder to the layers; break a circle by moving what its files "
          "share into a file of its own")
    return 1


if __name__ == "__main__":
    sys.exit(main())
