#!/usr/bin/env python3
"""Line editing for a workbench typed at a terminal, as a shell has it: the
cursor keys, Home and End, Ctrl+A and Ctrl+E, Backspace and Delete by whole
characters, Ctrl+K, Ctrl+U and Ctrl+W, Up and Down through the lines typed
before. Only finished lines reach the workbench, through a pipe, as UTF-8;
a key the editor does not know is dropped, not passed on as an escape
sequence. Ctrl+D on an empty line ends the input.

The echo goes to the terminal. When the workbench's output goes to the same
terminal, the editor writes it there itself: the line being edited is taken
away, the output written, and the line shown again after the workbench's
last unfinished line (its prompt), so output arriving while a person types
never runs into the typing.

usage: line_editor.py COMMAND [ARG]...
The exit code is the command's (128 + the signal's number when a signal
ended it)."""
import codecs
import os
import select
import signal
import subprocess
import sys
import termios
import unicodedata

# A lone Escape is told from the start of a key's sequence by this pause.
ESCAPE_WAIT = 0.05
# After the command has ended, its output is still read until the pipe
# stays quiet this long (a helper process may hold it open).
QUIET_AFTER_EXIT = 0.3

# The final bytes of the keys' escape sequences (CSI and SS3), and the
# numbers of the VT220 forms ("ESC [ 3 ~").
SEQUENCE_KEYS = {"A": "up", "B": "down", "C": "right", "D": "left", "H": "home", "F": "end"}
TILDE_KEYS = {"1": "home", "7": "home", "4": "end", "8": "end", "3": "delete"}
CONTROL_KEYS = {"\x01": "home", "\x05": "end", "\x02": "left", "\x06": "right",
                "\x10": "up", "\x0e": "down", "\x7f": "backspace", "\x08": "backspace",
                "\x04": "delete-or-end", "\x0b": "kill-end", "\x15": "kill-start",
                "\x17": "kill-word", "\r": "enter", "\n": "enter"}


def cell_width(ch):
    if ch == "\t" or ord(ch) < 0x20 or ch == "\x7f":
        return 2  # shown as ^I, ^A, ...
    if unicodedata.combining(ch):
        return 0
    return 2 if unicodedata.east_asian_width(ch) in "WF" else 1


def shown(ch):
    if "\udc80" <= ch <= "\udcff":
        return "?"  # a byte that is no UTF-8 passes on unchanged
    if ch == "\t" or ord(ch) < 0x20 or ch == "\x7f":
        return "^" + chr(ord(ch) ^ 0x40)
    return ch


def position(text, columns):
    """Row and column after writing `text` from the start of a row; the
    column is never `columns`: a full row is taken as the next one's start."""
    row = col = 0
    for ch in text:
        w = cell_width(ch) if not ("\udc80" <= ch <= "\udcff") else 1
        if col + w > columns:
            row, col = row + 1, 0
        col += w
        if col >= columns:
            row, col = row + 1, 0
    return row, col


class Keys:
    """Turns the terminal's characters into keys and typed text."""

    def __init__(self):
        self.pending = ""

    def feed(self, text):
        self.pending += text
        keys = []
        while self.pending:
            ch = self.pending[0]
            if ch != "\x1b":
                self.pending = self.pending[1:]
                keys.append(CONTROL_KEYS.get(ch, ("text", ch) if ch >= " " or ch == "\t"
                                             else None))
                continue
            taken, key = self.sequence()
            if taken == 0:
                break  # the rest of the sequence is still on its way
            self.pending = self.pending[taken:]
            keys.append(key)
        return [k for k in keys if k]

    def sequence(self):
        """(characters taken, key) of the escape sequence at the start;
        0 characters when it is not complete yet."""
        s = self.pending
        if len(s) < 2:
            return 0, None
        if s[1] == "O":
            return (0, None) if len(s) < 3 else (3, SEQUENCE_KEYS.get(s[2]))
        if s[1] != "[":
            # Alt with a key: b and f move by words.
            return 2, {"b": "word-left", "f": "word-right"}.get(s[1])
        at = 2
        while at < len(s) and "\x30" <= s[at] <= "\x3f":
            at += 1
        while at < len(s) and "\x20" <= s[at] <= "\x2f":
            at += 1
        if at == len(s):
            return 0, None
        final, parameters = s[at], s[2:at].split(";")
        if final == "~":
            return at + 1, TILDE_KEYS.get(parameters[0])
        key = SEQUENCE_KEYS.get(final)
        # Ctrl or Alt with Left or Right ("ESC [ 1 ; 5 D"): by words.
        if key in ("left", "right") and len(parameters) > 1 and parameters[1] in "3579":
            key = "word-" + key
        return at + 1, key

    def flush_escape(self):
        """A lone Escape that no sequence followed: dropped."""
        if self.pending == "\x1b":
            self.pending = ""


class Editor:
    def __init__(self, terminal, shared):
        self.terminal = terminal    # the terminal's file descriptor, for writing
        self.shared = shared        # the command's output goes to the terminal too
        self.prompt = ""            # the command's unfinished last line
        self.line = []
        self.cursor = 0
        self.rows_above = 0         # rows between the prompt's start and the cursor
        self.history = []
        self.browsing = None        # index into history while Up and Down browse
        self.draft = []
        self.line_ended = False     # an Enter here ended the prompt's line, no output since

    def columns(self):
        try:
            columns = os.get_terminal_size(self.terminal).columns
        except OSError:
            columns = 0
        return columns if columns >= 2 else 80  # a terminal that gives no size

    def write(self, text):
        write_all(self.terminal, text.encode("utf-8", errors="surrogateescape"))

    def erase(self):
        self.write(("\x1b[%dA" % self.rows_above if self.rows_above else "") + "\r\x1b[J")
        self.rows_above = 0

    def show(self):
        """Writes the prompt and the line from the prompt's start and puts the
        cursor in its place."""
        columns = self.columns()
        text = "".join(shown(ch) for ch in self.line)
        before = "".join(shown(ch) for ch in self.line[:self.cursor])
        end = position(self.prompt + text, columns)
        at = position(self.prompt + before, columns)
        out = self.prompt + text
        if end[1] == 0 and end[0] > 0:
            out += " \r"  # onto the row the full one ends at
        if at != end:
            if end[0] > at[0]:
                out += "\x1b[%dA" % (end[0] - at[0])
            out += "\r" + ("\x1b[%dC" % at[1] if at[1] else "")
        self.write(out)
        self.rows_above = at[0]

    def redraw(self):
        self.erase()
        self.show()

    def output(self, text):
        """The command's output, written above the line being edited."""
        if not self.shared:
            write_all(sys.stdout.fileno(), text.encode("utf-8", errors="surrogateescape"))
            return
        # The workbench starts its output on a new line after its prompt,
        # which the Enter typed here has already done.
        if self.line_ended and text.startswith("\n"):
            text = text[1:]
        self.line_ended = False
        head, newline, tail = (self.prompt + text).rpartition("\n")
        self.erase()
        if newline:
            self.write(head + "\n")
            self.prompt = tail
        else:
            self.prompt += text
        self.show()

    def key(self, key):
        """Applies one key; returns the finished line at Enter, None at the
        end of the input (Ctrl+D on an empty line), else False."""
        if isinstance(key, tuple):
            self.line.insert(self.cursor, key[1])
            self.cursor += 1
        elif key == "enter":
            return self.finish()
        elif key == "delete-or-end" and not self.line:
            return None
        elif key in ("delete", "delete-or-end"):
            del self.line[self.cursor:self.cursor + 1]
        elif key == "backspace" and self.cursor:
            self.cursor -= 1
            del self.line[self.cursor]
        elif key == "left":
            self.cursor = max(self.cursor - 1, 0)
        elif key == "right":
            self.cursor = min(self.cursor + 1, len(self.line))
        elif key == "home":
            self.cursor = 0
        elif key == "end":
            self.cursor = len(self.line)
        elif key == "word-left":
            self.cursor = self.word_start()
        elif key == "word-right":
            self.cursor = self.word_end()
        elif key == "kill-end":
            del self.line[self.cursor:]
        elif key == "kill-start":
            del self.line[:self.cursor]
            self.cursor = 0
        elif key == "kill-word":
            start = self.word_start()
            del self.line[start:self.cursor]
            self.cursor = start
        elif key in ("up", "down"):
            self.browse(-1 if key == "up" else 1)
        return False

    def word_start(self):
        at = self.cursor
        while at and self.line[at - 1].isspace():
            at -= 1
        while at and not self.line[at - 1].isspace():
            at -= 1
        return at

    def word_end(self):
        at = self.cursor
        while at < len(self.line) and self.line[at].isspace():
            at += 1
        while at < len(self.line) and not self.line[at].isspace():
            at += 1
        return at

    def browse(self, step):
        if self.browsing is None:
            if step > 0 or not self.history:
                return
            self.draft, self.browsing = self.line, len(self.history)
        self.browsing = min(max(self.browsing + step, 0), len(self.history))
        self.line = list(self.history[self.browsing] if self.browsing < len(self.history)
                         else self.draft)
        self.cursor = len(self.line)
        if self.browsing == len(self.history):
            self.browsing = None

    def finish(self):
        line = "".join(self.line)
        self.cursor = len(self.line)
        self.redraw()
        self.write("\n")
        self.prompt, self.line, self.cursor, self.rows_above = "", [], 0, 0
        self.browsing, self.line_ended = None, True
        if line.strip() and (not self.history or self.history[-1] != line):
            self.history.append(line)
        return line


def write_all(fd, data):
    while data:
        data = data[os.write(fd, data):]


def same_terminal(a, b):
    try:
        return os.isatty(b) and os.stat(os.ttyname(a)).st_rdev == os.fstat(b).st_rdev
    except OSError:
        return False


def run(command):
    stdin = sys.stdin.fileno()
    terminal = os.open(os.ttyname(stdin), os.O_WRONLY | os.O_NOCTTY)
    editor = Editor(terminal, same_terminal(stdin, sys.stdout.fileno()))
    child = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT)
    from_child = child.stdout.fileno()
    typed = codecs.getincrementaldecoder("utf-8")(errors="surrogateescape")
    printed = codecs.getincrementaldecoder("utf-8")(errors="replace")
    keys = Keys()
    reading = [stdin, from_child]
    quiet_since = None
    while True:
        waiting = ESCAPE_WAIT if keys.pending else 0.1
        ready = select.select(reading, [], [], waiting)[0]
        if from_child in ready:
            data = os.read(from_child, 65536)
            if data:
                editor.output(printed.decode(data))
                quiet_since = None
            else:
                reading.remove(from_child)
        if stdin in ready:
            data = os.read(stdin, 65536)
            done = not data or not type_in(editor, keys, typed.decode(data), child)
            if done:
                reading.remove(stdin)
                close_quietly(child.stdin)
        elif keys.pending and not ready:
            keys.flush_escape()
        if child.poll() is not None:
            if from_child not in reading:
                break
            quiet_since = quiet_since or os.times().elapsed
            if os.times().elapsed - quiet_since > QUIET_AFTER_EXIT:
                break
    editor.erase()
    editor.write(editor.prompt + ("\n" if editor.prompt else ""))
    code = child.wait()
    return 128 - code if code < 0 else code  # ended by a signal: as a shell says it


def type_in(editor, keys, text, child):
    """Applies typed text; False once the input has ended."""
    for key in keys.feed(text):
        line = editor.key(key)
        if line is None:
            return False
        if line is not False:
            try:
                child.stdin.write(line.encode("utf-8", errors="surrogateescape") + b"\n")
                child.stdin.flush()
            except (BrokenPipeError, ValueError):
                return False
    editor.redraw()
    return True


def close_quietly(pipe):
    try:
        pipe.close()
    except BrokenPipeError:
        pass


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    stdin = sys.stdin.fileno()
    saved = termios.tcgetattr(stdin)
    # The terminal hands over each key as it comes and echoes nothing; Ctrl+C
    # still reaches the whole session, which ends the workbench.
    raw = termios.tcgetattr(stdin)
    raw[3] &= ~(termios.ICANON | termios.ECHO | termios.IEXTEN)
    raw[6][termios.VMIN], raw[6][termios.VTIME] = 1, 0
    # The editor outlives Ctrl+C to give the terminal back; a handler, not
    # SIG_IGN, which the command would inherit.
    signal.signal(signal.SIGINT, lambda *_: None)
    termios.tcsetattr(stdin, termios.TCSANOW, raw)
    try:
        return run(sys.argv[1:])
    finally:
        termios.tcsetattr(stdin, termios.TCSANOW, saved)


if __name__ == "__main__":
    sys.exit(main())
