#!/usr/bin/env python3
"""Copies a UTF-8 C++ source, writing every non-ASCII character inside an
ordinary string literal as \\x escapes of its GBK bytes.

Compiled by clang (which encodes literals only as UTF-8), the copy yields the
same literal bytes as the original compiled with -fexec-charset=GBK.
Comments, identifiers, prefixed and raw literals stay as they are.

    gbk_literals.py SOURCE COPY
"""
import string
import sys

HEX = set(string.hexdigits)


def skip_to(src, i, end):
    j = src.find(end, i)
    return len(src) if j < 0 else j + len(end)


def string_literal(src, i, out):
    """Converts the literal starting at the quote src[i]; returns its end."""
    out.append('"')
    i += 1
    escaped_last = False
    while i < len(src) and src[i] != '"':
        c = src[i]
        if c == "\\":
            out.append(src[i:i + 2])
            i += 2
            escaped_last = False
            continue
        if ord(c) > 127:
            out.append("".join("\\x%02X" % b for b in c.encode("gbk")))
            escaped_last = True
        else:
            # A hex digit would extend the escape before it: split the
            # literal there, adjacent literals concatenate.
            if escaped_last and c in HEX:
                out.append('" "')
            out.append(c)
            escaped_last = False
        i += 1
    out.append('"')
    return i + 1


def convert(src):
    out = []
    i = 0
    while i < len(src):
        c = src[i]
        prev = src[i - 1] if i else " "
        if src.startswith("//", i):
            j = skip_to(src, i, "\n")
        elif src.startswith("/*", i):
            j = skip_to(src, i, "*/")
        elif c == '"' and (prev.isalnum() or prev == "_"):
            # u8"", L"", R"(...)" and friends: copied whole.
            if prev == "R":
                delimiter = src[i + 1:src.index("(", i)]
                j = skip_to(src, i, ")" + delimiter + '"')
            else:
                j = skip_to(src, i + 1, '"')
        elif c == '"':
            i = string_literal(src, i, out)
            continue
        elif c == "'" and not prev.isalnum():
            j = i + 1
            while src[j] != "'":
                j += 2 if src[j] == "\\" else 1
            j += 1
        else:
            j = i + 1
        out.append(src[i:j])
        i = j
    return "".join(out)


def main():
    source, copy = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    with open(copy, "w", encoding="utf-8", newline="") as f:
        f.write(convert(text))


if __name__ == "__main__":
    main()
