"""Runs one case of kit_guard_cases.exe under the emulator and checks that
the test failed naming the entry point and what went wrong, that its process
ended with the kit's code, and that no debugger of the prefix was left.

usage: kit_guard_cases.py CASE --program EXE --prefix DIR -- EMULATOR...
"""
import argparse
import os
import subprocess
import sys
import time

# case: (exit code, what the output says)
CASES = {
    "Hang": (4, "the plug-in did not return within 3 s while running _AppStart"),
    "Crash": (3, "the plug-in crashed while running _AppStart: access violation"),
    "Throw": (3, "the plug-in aborted while running _AppStart (a C++ exception"),
    "Exit": (5, "the plug-in ended the process while running _AppStart: a plug-in returns to "
                "its host and never ends the process"),
    "ThreadExit": (5, "a thread the plug-in started ended the process, outside any call of it: "
                      "a plug-in returns to its host and never ends the process"),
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
    run = subprocess.run(args.emulator + [args.program, f"--gtest_filter=Guard.{args.case}"],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=50)
    output = run.stdout.decode("utf-8", "replace")
    print(output)
    failures = []
    if run.returncode != code:
        failures.append(f"exit code {run.returncode}, not {code}")
    if "PluginUnderTest: Failure" not in output or said not in output:
        failures.append(f"the output does not say {said!r}")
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
