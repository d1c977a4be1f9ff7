#!/usr/bin/env python3
"""Makes the release archive with cpack and checks what is in it: the DLL as
built, its version (the same as the DLL's version resource) and the user
guides, nothing else. Prints the listing."""
import argparse
import struct
import subprocess
import sys
import zipfile
from pathlib import Path

# Besides the DLL.
EXPECTED = {"VERSION.txt", "使用说明.txt", "README.txt"}
# What a user has to find in both guides, besides the DLL's name.
GUIDE_FACTS = ["尾巴内容.ini", "[配置]", "内容", "官方群聊", "GBK", "UTF-8", "C:\\new"]
# Each guide's encoding: the Chinese one as Chinese Notepad reads a file
# without a BOM, the English one readable on any Windows.
GUIDE_ENCODINGS = {"使用说明.txt": "gbk", "README.txt": "utf-8-sig"}
BOM = b"\xef\xbb\xbf"


def file_version(dll):
    """The file version of a DLL's VS_FIXEDFILEINFO, as "a.b.c.d"."""
    at = dll.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return None
    ms, ls = struct.unpack_from("<II", dll, at + 8)
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--config", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--dll", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--name", required=True, help="the plug-in's name")
    args = parser.parse_args()
    dll_name = args.name + ".dll"

    work = Path(args.work)
    for old in work.glob("*.zip"):
        old.unlink()
    subprocess.run([args.cpack, "--config", args.config, "-B", str(work)], check=True,
                   stdout=subprocess.DEVNULL)
    archives = list(work.glob("*.zip"))
    if [a.name for a in archives] != [f"{args.name}-{args.version}.zip"]:
        print("archives made:", [a.name for a in archives])
        return 1

    failures = []
    with zipfile.ZipFile(archives[0]) as archive:
        for info in archive.infolist():
            print(f"{info.file_size:>10}  {info.filename}")
        names = set(archive.namelist())
        if names != EXPECTED | {dll_name}:
            failures.append(f"contents {sorted(names)}, expected {sorted(EXPECTED | {dll_name})}")
        else:
            dll = archive.read(dll_name)
            if dll != Path(args.dll).read_bytes():
                failures.append("the DLL differs from the one built")
            version = archive.read("VERSION.txt").decode("ascii").strip()
            if version != args.version or file_version(dll) != version:
                failures.append(f"VERSION.txt says {version}, the project {args.version}, "
                                f"the DLL's resource {file_version(dll)}")
            for guide, encoding in GUIDE_ENCODINGS.items():
                raw = archive.read(guide)
                if raw.startswith(BOM) != (encoding == "utf-8-sig"):
                    failures.append(f"{guide} is not in {encoding}")
                text = raw.decode(encoding)
                if "\r\n" not in text or "\n" in text.replace("\r\n", ""):
                    failures.append(f"{guide} does not have Windows line breaks")
                failures += [f"{guide} does not mention {fact}"
                             for fact in GUIDE_FACTS + [dll_name] if fact not in text]
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
