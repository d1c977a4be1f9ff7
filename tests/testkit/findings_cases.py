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

# case: (DLL in the build's bin folder, step, the finding as a regex[, the
# workbench's options]). What a host takes but is a slip of the plug-in
# fails the workbench's session with --strict, as it fails a kit test.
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
    "thread_crash_after_unload": ("fixture_misbehaving_late_thread.dll", "unload",
                                  rf"a thread the plug-in started crashed after the plug-in was "
                                  rf"unloaded: access violation \(0xC0000005\) at {HEX} in the "
                                  r"unloaded fixture_misbehaving_late_thread\.dll\+0x"),
    "call_of_disabled_plugin": ("fixture_worker_chatty.dll", "end",
                                r"输出日志 was called on thread \d+, which the plug-in started, "
                                r"while the host's thread was running _AppUnload after _AppEnd: "
                                r"the plug-in is disabled, and a host refuses the calls of a "
                                r"disabled plug-in", ["--strict"]),
    "handler_exception_contained": ("fixture_slips_throw.dll", "send",
                                    r'a handler of the plug-in threw out of _OnPluginMessage: '
                                    r'"消息处理失败：你好"; the SDK caught it, wrote it to the '
                                    r"host's log and returned what changes nothing",
                                    ["--strict"]),
    "utf8_text_handed_over": ("fixture_slips_utf8_log.dll", "start",
                              r"输出日志's argument 0 while running _AppStart looks like UTF-8 "
                              r'\("你好，世界" read so\), but the host reads GBK', ["--strict"]),
    "utf8_record_field": ("fixture_slips_utf8_name.dll", "register",
                          r"the record's describe looks like UTF-8 \(\"写日志的插件\" read so\)",
                          ["--strict"]),
}

# The workbench's command for each step; it reaches the stages before. The
# listings after an unload keep it busy while the plug-in's threads run on.
COMMANDS = {"register": ["register"], "start": ["start"], "send": ["send", "你好"],
            "settings": ["settings"], "end": ["end"],
            "unload": ["-e", "start", "-e", "unload", "-e", "apis", "-e", "apis", "-e", "apis"]}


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
    dll, step, finding, *options = CASES[args.case]
    options = options[0] if options else []
    work = os.path.join(args.work, args.case)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "data-dir"))
    runs = {
        "workbench": run(args.emulator + [args.workbench, "--plugin",
                                          windows_path(os.path.join(args.bin, dll)),
                                          "--data-dir", windows_path(os.path.join(work, "data-dir")),
                                          "--time-limit", str(TIME_LIMIT)] + options
                           + COMMANDS[step], work),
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
