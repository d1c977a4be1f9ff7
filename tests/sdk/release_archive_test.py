#!/usr/bin/env python3
"""Makes the release archives with cpack and checks what is in them: in the
plug-in's, the DLL as built, its version (the same as the DLL's version
resource) and the user guides, nothing else, each name stored as every
Windows reads it, and listed right by unzip and 7-Zip; in the SDK's, one
folder of its name with the CMake package, the example toolchains, the
prebuilt workbench, the documents and the template, no script an author's
build would run and no Linux path outside the example toolchains; no archive
of another version left beside either. Prints the listings."""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import zipfile
import zlib
from pathlib import Path

# Besides the DLL.
EXPECTED = {"VERSION.txt", "使用说明.txt", "README.txt"}
# What a user has to find in both guides, besides the DLL's name.
GUIDE_FACTS = ["尾巴内容.ini", "[配置]", "内容", "官方群聊", "GBK", "UTF-8", "C:\\new"]
# Each guide's encoding: the Chinese one as Chinese Notepad reads a file
# without a BOM, the English one readable on any Windows.
GUIDE_ENCODINGS = {"使用说明.txt": "gbk", "README.txt": "utf-8-sig"}
BOM = b"\xef\xbb\xbf"
UTF8_FLAG = 0x800
UNICODE_PATH_FIELD = 0x7075
# What the SDK archive holds at least, below its folder.
SDK_FILES = {"cmake/ZtPluginSdkConfig.cmake", "cmake/ZtPluginSdkConfigVersion.cmake",
             "cmake/sdk-plugin.cmake", "cmake/sdk-testkit.cmake", "include/zt/contract/entry_points.h",
             "cmake/sdk-libraries.cmake", "bin/workbench.exe", "bin/zt_exit_watch.dll",
             "toolchains/i686-w64-mingw32-gcc.cmake", "toolchains/i686-w64-mingw32-clang.cmake",
             "docs/host-api.md", "GUIDE.md", "template/CMakeLists.txt", "template/my_plugin.cpp",
             "template/tests/my_plugin_test.cpp", "include/zt/sdk/plugin.h",
             "include/zt/hostapi/host_api_client.h", "include/zt/testkit/plugin_under_test.h"}
# What the listers are run as: a UTF-8 terminal shows the names as they are.
LISTERS = {"unzip": ["unzip", "-l"], "7zz": ["7zz", "l"]}


def extra_fields(data):
    fields, at = {}, 0
    while at + 4 <= len(data):
        tag, size = struct.unpack_from("<HH", data, at)
        fields[tag] = data[at + 4:at + 4 + size]
        at += 4 + size
    return fields


def raw_headers(archive):
    """(where, flags, stored name, extra fields) of every local and central
    header, read from the bytes, not through zipfile's decoding."""
    end = archive.rfind(b"PK\x05\x06")
    count, _, start = struct.unpack_from("<HII", archive, end + 10)
    headers, at = [], start
    for _ in range(count):
        flags, = struct.unpack_from("<H", archive, at + 8)
        name_size, extra_size, comment_size = struct.unpack_from("<HHH", archive, at + 28)
        local, = struct.unpack_from("<I", archive, at + 42)
        name = archive[at + 46:at + 46 + name_size]
        extra = archive[at + 46 + name_size:at + 46 + name_size + extra_size]
        headers.append(("central", flags, name, extra_fields(extra)))
        local_flags, = struct.unpack_from("<H", archive, local + 6)
        local_name_size, local_extra_size = struct.unpack_from("<HH", archive, local + 26)
        local_name = archive[local + 30:local + 30 + local_name_size]
        local_extra = archive[local + 30 + local_name_size:
                              local + 30 + local_name_size + local_extra_size]
        headers.append(("local", local_flags, local_name, extra_fields(local_extra)))
        at += 46 + name_size + extra_size + comment_size
    return headers


def name_failures(headers):
    """Each name in GBK without the UTF-8 flag, and a Unicode path field
    of version 1 whose CRC is the stored name's and whose name is the UTF-8
    form of the same name."""
    failures = []
    for where, flags, stored, fields in headers:
        try:
            name = stored.decode("gbk")
        except UnicodeDecodeError:
            failures.append(f"{where} name {stored!r} is not GBK")
            continue
        if flags & UTF8_FLAG:
            failures.append(f"{where} header of {name} has the UTF-8 flag")
        field = fields.get(UNICODE_PATH_FIELD)
        if field is None:
            failures.append(f"{where} header of {name} has no Unicode path field")
        elif (field[0] != 1 or struct.unpack_from("<I", field, 1)[0] != zlib.crc32(stored)
              or field[5:] != name.encode("utf-8")):
            failures.append(f"{where} Unicode path field of {name} does not hold it: {field!r}")
    return failures


def lister_failures(path):
    """unzip and 7-Zip list every expected name."""
    failures = []
    environment = dict(os.environ, LC_ALL="C.UTF-8")
    for tool, command in LISTERS.items():
        if not shutil.which(tool):
            failures.append(f"{tool} is not installed (tools/ensure-deps.sh --test installs it)")
            continue
        listing = subprocess.run(command + [str(path)], capture_output=True, env=environment,
                                 check=True).stdout.decode("utf-8", errors="replace")
        print(listing)
        listed = {line.split()[-1] for line in listing.splitlines() if line.split()}
        failures += [f"{tool} does not list {name}" for name in sorted(EXPECTED - listed)]
    return failures


def file_version(dll):
    """The file version of a DLL's VS_FIXEDFILEINFO, as "a.b.c.d"."""
    at = dll.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return None
    ms, ls = struct.unpack_from("<II", dll, at + 8)
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"


def sdk_failures(path, folder):
    """The SDK archive's contents: SDK_FILES below `folder`, nothing outside
    it, no scripts, no Linux path but in the example toolchains."""
    failures = []
    with zipfile.ZipFile(path) as archive:
        names = [n for n in archive.namelist() if not n.endswith("/")]
        print("\n".join(f"{archive.getinfo(n).file_size:>10}  {n}" for n in names))
        failures += [f"{n} lies outside {folder}/" for n in names
                     if not n.startswith(folder + "/")]
        inside = {n[len(folder) + 1:] for n in names}
        failures += [f"the SDK archive lacks {n}" for n in sorted(SDK_FILES - inside)]
        failures += [f"the SDK archive holds the script {n}" for n in sorted(inside)
                     if n.endswith((".py", ".sh"))]
        for name in sorted(inside):
            if name.startswith("toolchains/"):
                continue
            if any(root in archive.read(f"{folder}/{name}") for root in (b"/usr/", b"/bin/sh")):
                failures.append(f"{name} names a Linux path")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--config", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--dll", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--name", required=True, help="the plug-in's name")
    parser.add_argument("--sdk", required=True, help="the SDK archive's name without version")
    args = parser.parse_args()
    dll_name = args.name + ".dll"

    work = Path(args.work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    # An archive of an earlier version goes; another archive stays.
    (work / f"{args.name}-0.9.0.0.zip").write_bytes(b"old")
    (work / f"{args.sdk}-0.9.0.0.zip").write_bytes(b"old")
    (work / "other.zip").write_bytes(b"not ours")
    subprocess.run([args.cpack, "--config", args.config, "-B", str(work)], check=True,
                   stdout=subprocess.DEVNULL)
    archives = sorted(a.name for a in work.glob("*.zip"))
    sdk_folder = f"{args.sdk}-{args.version}"
    if archives != sorted([f"{args.name}-{args.version}.zip", f"{sdk_folder}.zip", "other.zip"]):
        print("archives in the package directory:", archives)
        return 1
    path = work / f"{args.name}-{args.version}.zip"

    failures = name_failures(raw_headers(path.read_bytes())) + lister_failures(path)
    failures += sdk_failures(work / f"{sdk_folder}.zip", sdk_folder)
    with zipfile.ZipFile(path, metadata_encoding="gbk") as archive:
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
