"""Runs one case of kit_guard_cases.exe under the emulator and checks how
its test failed: what it says, read strictly as UTF-8, as a terminal reads
it, the exit code its process ended with (the kit's own when it ended the
process), and that no debugger of the prefix was left.

usage: kit_guard_cases.py CASE --program EXE --prefix DIR -- EMULATOR...
"""
import argparse
import os
import subprocess
import sys
import time

# The words of the kit's report of a process it ends.
ENDED = "PluginUnderTest: Failure"

# case: (exit code, what the output says, in this order)
CASES = {
    "Guard.Hang": (4, [ENDED, "the plug-in did not return within 3 s while running _AppStart"]),
    "Guard.Crash": (3, [ENDED, "the plug-in crashed while running _AppStart: access violation"]),
    "Guard.Throw": (3, [ENDED, "the plug-in aborted while running _AppStart (a C++ exception"]),
    "Guard.Exit": (5, [ENDED, "the plug-in ended the process while running _AppStart: a plug-in "
                              "returns to its host and never ends the process"]),
    "Guard.ThreadExit": (5, [ENDED, "a thread the plug-in started ended the process, outside any "
                                    "call of it: a plug-in returns to its host and never ends the "
                                    "process"]),
    # No entry point follows the worker's call: the test fails as it ends.
    "TestEnd.AWorkersLateCall": (1, ["PluginUnderTest: found by the end of the test",
                                     "取好友列表 was called on thread ",
                                     ", which the plug-in started, outside any entry point, but "
                                     "the registration record did not request it",
                                     "[  FAILED  ] TestEnd.AWorkersLateCall"]),
    # Both sides, and the expressions, as Chinese.
    "Texts.ComparedAsChinese": (1, ['  plugin.CallsTo("输出日志").at(0).Text(0)\n'
                                    '    Which is: "已启动"\n  "启动"\n    Which is: "启动"\n',
                                    '  std::string("启动")\n    Which is: "启动"\n',
                                    '  plugin.Send("你好")\n    Which is: ("你好")\n'
                                    '  std::string("您好")\n    Which is: "您好"\n',
                                    '  "您好"\n    Which is: "您好"\n',
                                    "[  FAILED  ] Texts.ComparedAsChinese"]),
}


def debuggers(prefix):
    """Pids of winedbg processes of the prefix."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmdline = f.read()
            with open(f"/proc/{pid}/environ", "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        if b"winedbg" in cmdline and b"WINEPREFIX=" + prefix.encode() in environ:
            found.append(pid)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=CASES)
    parser.add_argument("--program", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("emulator", nargs="+")
    args = parser.parse_args()
    code, said = CASES[args.case]
    run = subprocess.run(args.emulator + [args.program, f"--gtest_filter={args.case}"],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=50)
    failures = []
    try:
        output = run.stdout.decode("utf-8")
    except UnicodeDecodeError as error:
        output = run.stdout.decode("utf-8", "replace")
        failures.append(f"the output is not UTF-8: {error}")
    # The C runtime writes a line break as CR LF.
    output = output.replace("\r\n", "\n")
    print(output)
    if run.returncode != code:
        failures.append(f"exit code {run.returncode}, not {code}")
    at = 0
    for words in said:
        found = output.find(words, at)
        if found < 0:
            failures.append(f"the output does not say {words!r} after offset {at}")
        else:
            at = found + len(words)
    # A debugger would have been started as the process died.
    time.sleep(1)
    left = debuggers(os.path.realpath(args.prefix))
    if left:
        failures.append(f"winedbg left running: {left}")
    for failure in failures:
        print("FAILED:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
