#!/usr/bin/env python3
"""Writes the release archive so that every Windows reads its names: each
name in GBK without the UTF-8 flag, as the zip folders of a Chinese Windows
(and older tools) read names, plus the Info-ZIP Unicode path field holding
the UTF-8 name, which 7-Zip, WinRAR, Bandizip and unzip prefer. Python's
zipfile sets the UTF-8 flag for such names and CPack offers neither.

usage: release_zip.py ARCHIVE DIRECTORY
The files directly in DIRECTORY go into ARCHIVE, sorted by name."""
import struct
import sys
import time
import zlib
from pathlib import Path

UNICODE_PATH_FIELD = 0x7075
VERSION_NEEDED = 20  # deflate
VERSION_MADE_BY = 20  # MS-DOS attributes, format 2.0
STORED, DEFLATED = 0, 8


def dos_time(seconds):
    t = time.localtime(max(seconds, 315532800))  # the format starts in 1980
    return ((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec // 2),
            ((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday)


def unicode_path_field(stored_name, name):
    data = struct.pack("<BI", 1, zlib.crc32(stored_name)) + name.encode("utf-8")
    return struct.pack("<HH", UNICODE_PATH_FIELD, len(data)) + data


def entry(path):
    """The local header with the compressed data, and the central header
    without its offset, of one file."""
    raw = path.read_bytes()
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(raw) + packer.flush()
    method = DEFLATED
    if len(packed) >= len(raw):
        packed, method = raw, STORED
    stored_name = path.name.encode("gbk")
    extra = unicode_path_field(stored_name, path.name)
    clock, day = dos_time(path.stat().st_mtime)
    common = struct.pack("<HHHHHIII", VERSION_NEEDED, 0, method, clock, day,
                         zlib.crc32(raw), len(packed), len(raw))
    sizes = struct.pack("<HH", len(stored_name), len(extra))
    local = b"PK\x03\x04" + common + sizes + stored_name + extra + packed
    central = (b"PK\x01\x02" + struct.pack("<H", VERSION_MADE_BY) + common + sizes +
               struct.pack("<HHHI", 0, 0, 0, 0x20), stored_name + extra)
    return local, central


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    archive, directory = Path(sys.argv[1]), Path(sys.argv[2])
    files = sorted(p for p in directory.iterdir() if p.is_file())
    body, directory_records = b"", b""
    for path in files:
        try:
            local, (central, tail) = entry(path)
        except UnicodeEncodeError:
            print(f"release_zip.py: {path.name} has no GBK form", file=sys.stderr)
            return 1
        directory_records += central + struct.pack("<I", len(body)) + tail
        body += local
    end = b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, len(files), len(files),
                                       len(directory_records), len(body), 0)
    archive.write_bytes(body + directory_records + end)
    return 0


if __name__ == "__main__":
    sys.exit(main())
