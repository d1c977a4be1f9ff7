#!/usr/bin/env python3
"""Checks that a built DLL is stripped and that its debug information stays
beside it: no symbols and no .debug_* sections in the DLL, a .gnu_debuglink
naming <dll>.debug with that file's CRC, and the debug sections in that file.

    stripped_check.py DLL
"""
import struct
import sys
import zlib
from pathlib import Path


def sections(image):
    """Section names and raw contents of a PE image, long names resolved."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE image")
    count, = struct.unpack_from("<H", image, pe + 6)
    symbols_at, symbol_count, optional_size = struct.unpack_from("<IIH", image, pe + 12)
    strings_at = symbols_at + symbol_count * 18
    table = pe + 24 + optional_size
    found = {}
    for i in range(count):
        raw = image[table + 40 * i:table + 40 * i + 40]
        name = raw[:8].rstrip(b"\0").decode("ascii")
        if name.startswith("/"):  # an offset into the string table
            start = strings_at + int(name[1:])
            name = image[start:image.index(b"\0", start)].decode("ascii")
        size, at = struct.unpack_from("<II", raw, 16)
        found[name] = image[at:at + size]
    return found, symbol_count


def main():
    dll = Path(sys.argv[1])
    debug = dll.with_name(dll.name + ".debug")
    failures = []
    shipped, symbol_count = sections(dll.read_bytes())
    if symbol_count:
        failures.append(f"{dll.name} keeps {symbol_count} symbols")
    failures += [f"{dll.name} keeps {name}" for name in shipped if name.startswith(".debug")]
    link = shipped.get(".gnu_debuglink")
    if link is None:
        failures.append(f"{dll.name} has no debug link")
    elif not debug.is_file():
        failures.append(f"{debug.name} is missing")
    else:
        name = link[:link.index(b"\0")].decode("utf-8")
        crc, = struct.unpack_from("<I", link, (len(name.encode("utf-8")) + 4) // 4 * 4)
        if name != debug.name:
            failures.append(f"the debug link names {name}, not {debug.name}")
        if crc != zlib.crc32(debug.read_bytes()):
            failures.append(f"the debug link's CRC does not match {debug.name}")
        kept, _ = sections(debug.read_bytes())
        if ".debug_info" not in kept:
            failures.append(f"{debug.name} holds no .debug_info")
    print(f"{dll.name}: {dll.stat().st_size} bytes, sections {sorted(shipped)}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
