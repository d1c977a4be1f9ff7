#!/usr/bin/env python3
"""On a display without a window manager (a bare Xvfb, as the author's guide
suggests for a machine without a screen), the workbench's settings window
opens in a Wine virtual desktop, with a frame drawn by Wine: a mouse click on
its close button, sent through the X server as a person's, closes it and
_ControlPanel returns.

usage: desktop_test.py --desktop-script SH --wine-run SH --workbench EXE
                       --window-driver EXE --keeper EXE --work DIR
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

TITLE = "Z_落款助手"
DESKTOP = "ZtWorkbench - Wine desktop"


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def start_xvfb(work):
    """A bare X server of our own: no window manager, no Wine session on it."""
    answer = os.path.join(work, "display")
    with open(answer, "w") as out:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0",
                                   "1280x1024x24", "-nolisten", "tcp"], pass_fds=[out.fileno()],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        with open(answer) as f:
            number = f.read().strip()
        if number:
            return server, ":" + number
        time.sleep(0.1)
    server.kill()
    raise RuntimeError("Xvfb did not start")


def xdotool(display, *arguments):
    return subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, timeout=20).stdout


def click_close_button(args, environment, display):
    """Asks the window where its close button is and clicks there."""
    where = subprocess.run([args.wine_run, args.window_driver, TITLE, "close-button"],
                           env=environment, capture_output=True, text=True, timeout=60)
    if where.returncode != 0:
        return [f"the window's close button was not found: {where.stderr}"]
    x, y = map(int, where.stdout.split())
    found = xdotool(display, "search", "--name", "^" + DESKTOP + "$").split()
    if not found:
        return ["no virtual desktop on the display"]
    geometry = dict(line.split("=", 1) for line in
                    xdotool(display, "getwindowgeometry", "--shell", found[0]).split())
    left, top = int(geometry["X"]), int(geometry["Y"])
    xdotool(display, "mousemove", str(left + x), str(top + y), "click", "1")
    return []


def main():
    parser = argparse.ArgumentParser()
    for option in ("--desktop-script", "--wine-run", "--workbench", "--window-driver",
                   "--keeper", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    if not shutil.which("xdotool"):
        print("xdotool is not installed (tools/ensure-deps.sh --test installs it)")
        return 1
    os.makedirs(args.work, exist_ok=True)
    data = os.path.join(args.work, "data-dir")
    os.makedirs(data, exist_ok=True)
    server, display = start_xvfb(args.work)
    environment = dict(os.environ, ZT_WINEPREFIX=os.path.join(args.work, "wineprefix"),
                       ZT_WINE_KEEPER=args.keeper, ZT_DISPLAY=display)
    failures = []
    try:
        # The driver finds the window on the desktop it runs on.
        subprocess.run(["bash", args.desktop_script, "workbench.exe", "window_driver.exe"],
                       env=environment, check=True, timeout=240)
        font = os.path.join(args.work, "wineprefix", "drive_c", "windows", "Fonts", "marlett.ttf")
        if not os.path.isfile(font):
            failures.append("no Marlett font in the prefix: the caption buttons show as letters")
        with tempfile.TemporaryFile() as out:
            shown = subprocess.Popen([args.wine_run, args.workbench, "--data-dir",
                                      windows_path(data), "-e", "settings"],
                                     env=environment, stdout=out, stderr=subprocess.STDOUT)
            failures += click_close_button(args, environment, display)
            try:
                code = shown.wait(timeout=30)
            except subprocess.TimeoutExpired:
                shown.kill()
                code = shown.wait()
                failures.append("the window was not closed by its close button")
            out.seek(0)
            output = out.read().decode("utf-8", errors="replace")
        print(output)
        if code != 0 or "_ControlPanel -> 0" not in output:
            failures.append(f"_ControlPanel did not return 0 (exit code {code})")
    finally:
        subprocess.run([args.wine_run, "--stop"], env=environment, timeout=60)
        server.kill()
        server.wait()
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
