"""Watching the processes a Wine session starts, shared by its tests."""
import time
from pathlib import Path


def alive(pid):
    # A zombie has ended too.
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
    except FileNotFoundError:
        return False
    return stat.rsplit(")", 1)[1].split()[0] != "Z"


def wait_for(predicate, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.05)
    return predicate()


def of_prefix(prefix):
    """The processes a session of the Wine prefix runs: Wine's, which carry
    it as WINEPREFIX, and its Xvfb, marked with it by the runner."""
    marks = {f"WINEPREFIX={prefix}".encode(), f"ZT_XVFB_OF={prefix}".encode()}
    pids = []
    for entry in Path("/proc").iterdir():
        try:
            environment = (entry / "environ").read_bytes().split(b"\0")
        except (OSError, ValueError):
            continue
        if entry.name.isdigit() and marks.intersection(environment) and alive(entry.name):
            pids.append(int(entry.name))
    return pids
