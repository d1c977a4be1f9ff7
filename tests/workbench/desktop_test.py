#!/usr/bin/env python3
"""On a display without a window manager (a bare Xvfb, as the author's guide
suggests for a machine without a screen), the workbench's settings window
opens in a Wine virtual desktop, with a frame drawn by Wine: a mouse click on
its close button, sent through the X server as a person's, closes it and
_ControlPanel returns. Once a window manager runs there, the same prefix's
window opens as an X window of its own again.

usage: desktop_test.py --desktop-script SH --wine-run SH --workbench EXE
                       --window-driver EXE --keeper EXE --work DIR
"""
import argparse
import ctypes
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


class WindowManagerCheck:
    """Marks the display as an EWMH window manager does: the root window's
    _NET_SUPPORTING_WM_CHECK names a window of the manager's. The connection
    stays open while the mark is needed: when its last client leaves, Xvfb
    resets and drops the root window's properties."""

    XA_WINDOW, PROP_MODE_REPLACE = 33, 0

    def __init__(self, display):
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + \
            [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_void_p, ctypes.c_int]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.connection = x11.XOpenDisplay(display.encode())
        if not self.connection:
            raise RuntimeError(f"cannot open display {display}")
        root = x11.XDefaultRootWindow(self.connection)
        check = (ctypes.c_ulong * 1)(x11.XCreateSimpleWindow(self.connection, root, 0, 0, 1, 1,
                                                              0, 0, 0))
        atom = x11.XInternAtom(self.connection, b"_NET_SUPPORTING_WM_CHECK", 0)
        x11.XChangeProperty(self.connection, root, atom, self.XA_WINDOW, 32,
                            self.PROP_MODE_REPLACE, check, 1)
        x11.XSync(self.connection, 0)

    def close(self):
        self.x11.XCloseDisplay(self.connection)


def show_settings(args, environment, data, out):
    return subprocess.Popen([args.wine_run, args.workbench, "--data-dir", windows_path(data),
                             "-e", "settings"], env=environment, stdout=out,
                            stderr=subprocess.STDOUT)


def finish(shown, out, what):
    """Waits for the workbench of show_settings; its failures."""
    try:
        code = shown.wait(timeout=30)
    except subprocess.TimeoutExpired:
        shown.kill()
        code = shown.wait()
        return [f"the window was not closed {what}"]
    out.seek(0)
    output = out.read().decode("utf-8", errors="replace")
    print(output)
    if code != 0 or "_ControlPanel -> 0" not in output:
        return [f"_ControlPanel did not return 0 (exit code {code})"]
    return []


def on_root(display, window):
    tree = subprocess.run(["xwininfo", "-display", display, "-id", window, "-tree"],
                          capture_output=True, text=True, timeout=20).stdout
    return any(line.strip().startswith("Parent window id:") and "(the root window)" in line
               for line in tree.splitlines())


def opens_as_own_window(args, environment, display, data):
    """With a window manager, desktop.sh takes the programs out of the virtual
    desktop: the settings window is a window of the X server's own."""
    check = WindowManagerCheck(display)
    try:
        subprocess.run(["bash", args.desktop_script, "workbench.exe", "window_driver.exe"],
                       env=environment, check=True, timeout=240)
        with tempfile.TemporaryFile() as out:
            shown = show_settings(args, environment, data, out)
            failures = []
            found = []
            for _ in range(300):
                found = xdotool(display, "search", "--name", "^" + TITLE + "$").split()
                if found or shown.poll() is not None:
                    break
                time.sleep(0.1)
            # In a virtual desktop the window is an X window too, a child of the desktop's.
            if not found:
                failures.append("with a window manager, the settings window did not open")
            elif not on_root(display, found[0]):
                failures.append("with a window manager, the settings window still opens in "
                                "the virtual desktop")
            subprocess.run([args.wine_run, args.window_driver, TITLE, "close"], env=environment,
                           timeout=60)
            return failures + finish(shown, out, "by WM_CLOSE")
    finally:
        check.close()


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
            shown = show_settings(args, environment, data, out)
            failures += click_close_button(args, environment, display)
            failures += finish(shown, out, "by its close button")
        failures += opens_as_own_window(args, environment, display, data)
    finally:
        subprocess.run([args.wine_run, "--stop"], env=environment, timeout=60)
        server.kill()
        server.wait()
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
