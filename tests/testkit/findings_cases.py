#!/usr/bin/env python3
"""Runs one plug-in that breaks a rule of its host through the workbench and
through the test kit (kit_finding.exe), both under the emulator, up to the
same step, and expects the same finding of both: the host core drives the
entry points for either, and each only presents what it found, one as an
error at its prompt, the other as a failed test.

usage: findings_cases.py --list
       findings_cases.py CASE --workbench EXE --kit EXE --bin DIR --work DIR -- EMULATOR...
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The kit's default time limit; the workbench is given the same.
TIME_LIMIT = 5

HEX = r"0x[0-9A-F]{8}"

# case: (DLL in the build's bin folder, step, the finding as a regex)
CASES = {
    "no_file": ("fixture_absent.dll", "register", r'no plug-in file "[^"\n]*fixture_absent\.dll"'),
    "import_missing": ("fixture_dependent.dll", "register",
                       r'cannot load "[^"\n]*fixture_dependent\.dll": [^\n]*\(error 126\): the '
                       r"file is there, but it imports fixture_dependency\.dll, not found beside "
                       r"the program \([^\n]*\), in the system's folders or on PATH"),
    "not_a_plugin": ("fixture_not_a_plugin.dll", "register",
                     r'"[^"\n]*fixture_not_a_plugin\.dll" is not a plug-in: it has no export 初始化'),
    "record_at_no_text": ("fixture_init_wild.dll", "register",
                          r"初始化 returned 0x00000010, which points at no readable text"),
    "record_without_end": ("fixture_init_huge.dll", "register",
                           r"初始化 returned a registration record longer than 16 MB: no "
                           r"terminating zero within its first 16777216 bytes"),
    "record_not_json": ("fixture_init_not_json.dll", "register",
                        r"the record is not JSON: syntax error while parsing value"),
    "record_without_name": ("fixture_kit_noname.dll", "register", r'key "appname" is missing'),
    "record_entry_not_exported": ("fixture_bad_record.dll", "register",
                                  r'"useproaddres" announces -?\d+, which is not an export of '
                                  r"the plug-in"),
    "registers_not_kept": ("fixture_misbehaving_registers.dll", "settings",
                           r"_ControlPanel did not keep ebx, edi: a fault of the plug-in"),
    "hook_register_not_kept": ("fixture_misbehaving_registers.dll", "send",
                               r"_OnPluginMessage did not keep esi: a fault of the plug-in"),
    "hook_text_in_its_stack": ("fixture_misbehaving_dangling_stack.dll", "send",
                               rf"_OnPluginMessage returned a dangling text at {HEX}, in its own "
                               r"stack frame, gone once it returned; a host would send whatever "
                               r"lies there now"),
    "hook_text_freed": ("fixture_misbehaving_dangling_heap.dll", "send",
                        rf"_OnPluginMessage returned a dangling text at {HEX}, in heap memory it "
                        r"freed; a host would send whatever lies there now"),
    "hook_text_at_no_text": ("fixture_misbehaving_wild.dll", "send",
                             r"_OnPluginMessage returned 0x00000010, which points at no readable "
                             r"text"),
    "crash_in_registration": ("fixture_init_crash.dll", "register",
                              rf"the plug-in crashed while running 初始化: access violation "
                              rf"\(0xC0000005\) at {HEX} in fixture_init_crash\.dll\+0x"),
    # Wine's loader catches the crash: the DLL does not load.
    "crash_in_loading": ("fixture_misbehaving_load_crash.dll", "register",
                         r'cannot load "[^"\n]*fixture_misbehaving_load_crash\.dll": [^\n]*'
                         r"\(error 998\)"),
    "exception_out_of_start": ("fixture_misbehaving_throw.dll", "start",
                               r"the plug-in aborted while running _AppStart \(a C\+\+ exception "
                               r"that leaves an entry point ends so\)"),
    "process_ended_in_registration": ("fixture_misbehaving_exit.dll", "register",
                                      r"the plug-in ended the process while running 初始化"),
    "hook_past_time_limit": ("fixture_misbehaving_hang.dll", "send",
                             rf"the plug-in did not return within {TIME_LIMIT} s while running "
                             r"_OnPluginMessage: a host's thread would hang there"),
}

# The workbench's command for each step; it reaches the stages before.
COMMANDS = {"register": ["register"], "start": ["start"], "send": ["send", "你好"],
            "settings": ["settings"]}


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run(command, cwd):
    # Output into a file, not a pipe: Wine's helper processes inherit the
    # handle and would keep a pipe open for seconds after the program ends.
    with tempfile.TemporaryFile() as out:
        result = subprocess.run(command, stdout=out, stderr=subprocess.STDOUT, cwd=cwd,
                                timeout=50)
        out.seek(0)
        return result.returncode, out.read().decode("utf-8", errors="replace")


def main():
    if sys.argv[1:] == ["--list"]:
        print(";".join(CASES))
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=CASES)
    parser.add_argument("--workbench", required=True)
    parser.add_argument("--kit", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("emulator", nargs="+")
    args = parser.parse_args()
    dll, step, finding = CASES[args.case]
    work = os.path.join(args.work, args.case)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "data-dir"))
    runs = {
        "workbench": run(args.emulator + [args.workbench, "--plugin",
                                          windows_path(os.path.join(args.bin, dll)),
                                          "--data-dir", windows_path(os.path.join(work, "data-dir")),
                                          "--time-limit", str(TIME_LIMIT)] + COMMANDS[step], work),
        "kit": run(args.emulator + [args.kit, dll, step], work),
    }
    failures = []
    for name, (code, output) in runs.items():
        print(f"--- {name}, exit code {code}:\n{output}")
        if code == 0:
            failures.append(f"the {name} passed the plug-in")
        if not re.search(finding, output):
            failures.append(f"the {name} does not say {finding!r}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
