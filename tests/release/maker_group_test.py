#!/usr/bin/env python3
"""The maker's group number, one setting of the build: a value that is not
nine digits is refused at configure time; built with a real number, the
record, the settings window and both guides show it and the guides invite
questions there; the default build's guides (the placeholder) send nobody
there.

usage: maker_group_test.py --cmake CMAKE --source DIR --work DIR --workbench EXE
                           --window-driver EXE --default-guides DIR -- EMULATOR...
"""
import argparse
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

GROUP = "987654321"
PLACEHOLDER = "123456789"
REFUSED = ["12345678", "1234567890", "12345678x", ""]
GUIDES = {"guide.zh.utf8.txt": "有问题可以去", "guide.en.utf8.txt": "ask your questions there"}
TITLE = "Z_落款助手"


def configure(args, build, group, *extra):
    return subprocess.run(
        [args.cmake, "-S", args.source, "-B", str(build), "-G", "Ninja",
         f"-DCMAKE_TOOLCHAIN_FILE={args.source}/cmake/mingw-i686.cmake",
         "-DCMAKE_BUILD_TYPE=Release", f"-DZT_MAKER_GROUP={group}", *extra],
        capture_output=True, text=True)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def refusals(args, work):
    failures = []
    for value in REFUSED:
        done = configure(args, work / "refused", value)
        shutil.rmtree(work / "refused", ignore_errors=True)
        if done.returncode == 0 or "must be a group-chat number of nine digits" not in done.stderr:
            failures.append(f"ZT_MAKER_GROUP={value!r} was not refused: {done.stderr[-300:]}")
    return failures


def guide_failures(directory, group_set):
    failures = []
    for name, invitation in GUIDES.items():
        text = (directory / name).read_text(encoding="utf-8-sig")
        if group_set and (GROUP not in text or invitation not in text):
            failures.append(f"{directory.name}/{name} does not invite questions in {GROUP}")
        if not group_set and (PLACEHOLDER in text or invitation in text):
            failures.append(f"{directory.name}/{name} sends users to the placeholder group")
    return failures


def workbench(args, dll, data, *commands, **options):
    command = args.emulator + [args.workbench, "--plugin", windows_path(dll), "--data-dir",
                               windows_path(data), *commands]
    return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **options)


def window_failures(args, dll, data):
    """The window's top label, read from the open window."""
    shown = workbench(args, dll, data, "settings")
    labels = subprocess.run(args.emulator + [args.window_driver, TITLE, "labels"],
                            capture_output=True, timeout=60)
    subprocess.run(args.emulator + [args.window_driver, TITLE, "close"], timeout=60)
    output = shown.communicate(timeout=60)[0].decode("utf-8", errors="replace")
    text = labels.stdout.decode("utf-8", errors="replace")
    print(text, output)
    failures = []
    if f"官方群聊:{GROUP}" not in text.splitlines():
        failures.append(f"the window's labels are {text.splitlines()}")
    if shown.returncode != 0 or "_ControlPanel -> 0" not in output:
        failures.append("the window did not close")
    return failures


def main():
    parser = argparse.ArgumentParser()
    for option in ("--cmake", "--source", "--work", "--workbench", "--window-driver", "--default-guides"):
        parser.add_argument(option, required=True)
    parser.add_argument("emulator", nargs="+")
    args = parser.parse_args()
    work = Path(args.work)
    shutil.rmtree(work, ignore_errors=True)
    data = work / "data-dir"
    data.mkdir(parents=True)

    failures = refusals(args, work) + guide_failures(Path(args.default_guides), False)
    build = work / "build"
    done = configure(args, build, GROUP, "-DZT_BUILD_TESTS=OFF")
    if done.returncode == 0:
        done = subprocess.run([args.cmake, "--build", str(build), "--target", "zt_plugin",
                               "zt_release_guides"], capture_output=True, text=True)
    if done.returncode != 0:
        print(done.stdout[-2000:], done.stderr[-2000:])
        return 1
    dll = build / "bin" / "Z_落款助手.dll"
    failures += guide_failures(build / "release", True)
    record = workbench(args, dll, data, "register").communicate(timeout=60)[0].decode(
        "utf-8", errors="replace")
    print(record)
    if f'describe: "官方群{GROUP}"' not in record:
        failures.append("the record does not name the group")
    failures += window_failures(args, dll, data)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
