#!/usr/bin/env python3
"""Derives the host API client's sources and its reference from the registry
of host API operations (src/zt/hostapi/catalogue.txt).

    generate_catalogue.py REGISTRY --permissions LIST --template H_IN --locals IN --out DIR
    generate_catalogue.py REGISTRY --permissions LIST --docs FILE [--readme README] [--check]

LIST is the host's permission list (src/zt/contract/permissions.txt): the
header's comments and the reference give each operation's permission with
its number there.

The first form writes into DIR/zt/hostapi: host_api_client.h (the template with
the operations' declarations, the local operations' declarations from IN
with their registry comments, and the host calls of those), catalogue.h,
records.h, catalogue_names.cpp (what the DLL needs: the names), and for the
tests, the test kit and the workbench only: catalogue_entries.h and .cpp
(what the registry says of each operation, its host side included, and
how the tools name the host's kinds and what answers they take),
catalogue_kinds.h (the operations' C++ kinds, for the tests that walk them)
and stand_in_records.h (record layouts for tests). Files whose text is
unchanged are left alone, so the build does not recompile for nothing. The
second form writes the reference and sets the README's figures of the
operations, or with --check fails when either differs from what it would
write.

Errors name the registry's file and line and show the line.
"""
import argparse
import os
import re
import shlex
import sys
import textwrap
import unicodedata

sys.dont_write_bytecode = True  # nothing written into the source tree
from generate_permissions import read_permissions, write_if_changed  # noqa: E402

WIDTH = 100  # columns of the generated header


class Kind:
    """What one kind word of the registry means: the C++ parameter, what the
    host receives for it, the test's C++ kind type and how the reference and
    the comments write it."""

    def __init__(self, ctype, host, test_type, host_kind, doc, received="", default=None):
        self.ctype = ctype          # the parameter's C++ type
        self.host = host            # the word(s) passed, "{n}" standing for the name
        self.test_type = test_type  # the zt::kind type the tests expand
        self.host_kind = host_kind  # the HostKind the host function receives
        self.doc = doc              # as the reference writes it
        self.received = received    # what the comment adds after the name
        self.default = default      # the C++ default when left out; None: required
        self.record = None          # the record kind it names, if any


# What a host function receives for an argument: the words it takes and its
# name where the workbench and the test kit show it (the registry's word; an
# array cell or a record by what it is).
HOST_KINDS = {"Text": (1, "text"), "Int32": (1, "int32"), "Int64": (2, "int64"),
              "Flag": (1, "flag"), "Real": (2, "real"), "Int32Address": (1, "&int32"),
              "Int64Address": (1, "&int64"), "TextCell": (1, "&text"), "BytesCell": (1, "&bytes"),
              "ArrayCell": (1, "&array"), "RecordAddress": (1, "&record"), "Bytes": (2, "bytes"),
              "Routine": (1, "routine")}

# kind: (C++ parameter, the word passed, test kind type, host kind, left out)
VALUES = {
    "text": ("TextArg", "{n}.CStr()", "kind::Text", "Text", "{}"),
    "int32": ("int32_t", "{n}", "kind::Int32", "Int32", "0"),
    "flag": ("bool", "kind::Flag::Host({n})", "kind::Flag", "Flag", "false"),
    "int64": ("int64_t", "{n}", "kind::Int64", "Int64", "0"),
    "real": ("double", "{n}", "kind::Real", "Real", "0"),
    "bytes": ("const Bytes&", "kind::Payload::Host({n})", "kind::Payload", "Bytes", "{}"),
    "routine": ("RoutineAddress", "kind::Routine::Host({n})", "kind::Routine", "Routine", "{}"),
}


def value_kind(m):
    base, optional = m.group(1), bool(m.group(2))
    ctype, host, test_type, host_kind, omitted = VALUES[base]
    return Kind(ctype, host, test_type, host_kind, m.group(0),
                default=omitted if optional else None)


def int32_value(kind, text):
    """A number of an int32 kind: written in decimal or 0x hex, within int32,
    since it goes into the header as a constant."""
    try:
        value = int(text, 0)
    except ValueError:
        value = None
    if value is None or not -2**31 <= value < 2**31:
        raise RegistryError(f"{kind}: {text!r} is no whole number of int32 (decimal or 0x hex)")
    return value


def int32_within(m):
    d, lo, hi = m.groups()
    int32_value(m.group(0), d)
    if int32_value(m.group(0), lo) > int32_value(m.group(0), hi):
        raise RegistryError(f"{m.group(0)}: the range {lo}..{hi} holds no number")
    return Kind("int32_t", f"kind::Int32Within<{d}, {lo}, {hi}>::Host({{n}})",
                f"kind::Int32Within<{d}, {lo}, {hi}>", "Int32",
                f"int32? (left out or outside {lo}..{hi}: {d})",
                f" ({d} when left out or outside {lo}..{hi})", d)


def int32_or(m):
    d = m.group(1)
    int32_value(m.group(0), d)
    return Kind("std::optional<int32_t>", f"kind::Int32Or<{d}>::Host({{n}})", f"kind::Int32Or<{d}>",
                "Int32", f"int32? (left out: {d})", f" ({d} when left out)", "std::nullopt")


def int32_at_least(m):
    lo = m.group(1)
    int32_value(m.group(0), lo)
    return Kind("int32_t", f"kind::Int32AtLeast<{lo}>::Host({{n}})", f"kind::Int32AtLeast<{lo}>",
                "Int32", f"int32 (below {lo}: {lo})", f" (at least {lo})")


def by_address(kind, ctype, test_types, host_kind, optional, record=None):
    """A parameter passed by address: the caller's variable, record or cell,
    a pointer when it may be left out."""
    cell = host_kind.endswith("Cell")
    if optional:
        made = Kind(ctype + "*", "{n} ? {n}->Location() : nullptr" if cell else "{n}",
                    test_types[1], host_kind, kind, " (0 when left out)", "nullptr")
    else:
        made = Kind(ctype + "&", "{n}.Location()" if cell else "&{n}", test_types[0], host_kind,
                    kind)
    made.record = record
    return made


def variable(m):
    target, optional = m.group(1), bool(m.group(2))
    if target in ("int64", "int32"):
        alias = "kind::Int64Ref" if target == "int64" else "kind::Int32Ref"
        return by_address(m.group(0), target + "_t", (alias, alias + "Opt"),
                          "Int64Address" if target == "int64" else "Int32Address", optional)
    record = f"::zt::{target}"
    return by_address(m.group(0), target,
                      (f"kind::RecordRef<{record}>", f"kind::RecordRefOpt<{record}>"),
                      "RecordAddress", optional, target)


def cell(m):
    target, optional = m.group(1), bool(m.group(2))
    if target == "text":
        return by_address(m.group(0), "TextCell", ("kind::TextCellRef", "kind::TextCellRefOpt"),
                          "TextCell", optional)
    if target == "bytes":
        return by_address(m.group(0), "ByteArrayCell",
                          ("kind::ByteArrayCellRef", "kind::CellRefOpt<ByteArrayCell>"),
                          "BytesCell", optional)
    element = "int64_t" if target == "int64[]" else target[:-2]
    tested = element if element == "int64_t" else f"::zt::{element}"
    ctype = "Int64ArrayCell" if element == "int64_t" else f"ArrayCell<{element}>"
    return by_address(m.group(0), ctype,
                      (f"kind::ArrayCellRef<{tested}>", f"kind::ArrayCellRefOpt<{tested}>"),
                      "ArrayCell", optional, None if element == "int64_t" else element)


# The registry's kind words, each read by its own small parser; the first
# pattern that matches the whole word wins.
KIND_PARSERS = [
    (r"(text|int32|flag|int64|real|bytes|routine)(\?)?", value_kind),
    (r"int32\?=(-?\w+)\[(-?\w+)\.\.(-?\w+)\]", int32_within),
    (r"int32\?=(-?\w+)", int32_or),
    (r"int32>=(-?\w+)", int32_at_least),
    (r"&(int64|int32|[A-Z]\w*)(\?)?", variable),
    (r"&(text|bytes|int64\[\]|[A-Z]\w*\[\])(\?)?", cell),
]


def parse_kind(word):
    for pattern, parser in KIND_PARSERS:
        m = re.fullmatch(pattern, word)
        if m:
            return parser(m)
    return None


class Result:
    """One result word of the registry: the C++ result, the client's result
    kind, the host's, how the comments write it, and what a stand-in host may
    be told to answer for it: a whole number within `numbers` (low, high),
    described by `accepts` when it is more than that."""

    def __init__(self, ctype, call, host_kind, doc, accepts=None, numbers=None):
        self.ctype, self.call, self.host_kind, self.doc = ctype, call, host_kind, doc
        self.numbers = numbers
        self.accepts = accepts or f"a whole number from {numbers[0]} to {numbers[1]}"


RESULTS = {
    "text": Result("std::string", "result::Text", "Text", "a copy of the host's text",
                   accepts="any text"),
    "int32": Result("int32_t", "result::Int32", "Int32", "the host's int32",
                    numbers=(-2**31, 2**31 - 1)),
    "flag": Result("bool", "result::Flag", "Flag", "the host's flag",
                   accepts="true, false, 1 or 0", numbers=(0, 1)),
    "int64": Result("int64_t", "result::Int64", "Int64", "the host's int64",
                    numbers=(-2**63, 2**63 - 1)),
    "none": Result("void", "result::None", "None", "nothing",
                   accepts="no answer: it returns nothing"),
}

MARKS = {"fixed", "inferred", "no-permission", "local", "no-host-api"}


class RegistryError(Exception):
    pass


# Words C++ keeps for itself (up to C++20), which name neither an operation
# nor a parameter of the generated header.
CPP_KEYWORDS = set("""
    alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
    char16_t char32_t class compl concept const consteval constexpr constinit const_cast
    continue co_await co_return co_yield decltype default delete do double dynamic_cast else
    enum explicit export extern false float for friend goto if inline int long mutable
    namespace new noexcept not not_eq nullptr operator or or_eq private protected public
    register reinterpret_cast requires return short signed sizeof static static_assert
    static_cast struct switch template this thread_local throw true try typedef typeid
    typename union unsigned using virtual void volatile wchar_t while xor xor_eq
""".split())


class Param:
    """One parameter: its name and what its kind makes of it."""

    def __init__(self, text):
        kind, _, name = text.partition(" ")
        self.name = name.strip()
        if not re.fullmatch(r"[a-z][A-Za-z0-9]*", self.name):
            raise RegistryError(
                f"parameter name {self.name!r}: a parameter is named in ASCII camelCase, "
                "a lower-case letter first, then letters and digits (like groupId)")
        if self.name in CPP_KEYWORDS:
            raise RegistryError(f"parameter name {self.name!r}: a word C++ keeps for itself; "
                                "name the parameter otherwise (like defaultValue)")
        made = parse_kind(kind)
        if made is None:
            raise RegistryError(f"unknown kind {kind!r} (the registry's head lists the kinds)")
        self.kind = kind
        self.ctype, self.doc, self.default = made.ctype, made.doc, made.default
        self.test_type, self.host_kind, self.record = made.test_type, made.host_kind, made.record
        self.optional = made.default is not None
        self.host = made.host.replace("{n}", self.name)
        self.received = made.received
        self.cpp_default = None

    def described(self):
        """The parameter as the host receives it, for the comment."""
        return ("&" if self.kind.startswith("&") else "") + self.name + self.received


class Operation:
    def __init__(self, number, line, path="registry"):
        self.line = number
        try:
            self._read(line)
        except RegistryError as e:
            sys.exit(f"{path}:{number}: {e}\n  {line}")

    def _read(self, line):
        fields = [f.strip() for f in line.split("|")]
        if len(fields) != 5:
            raise RegistryError("five fields expected, separated by \" | \"")
        self.name, self.result, params, marks, self.note = fields
        # The name is the client's operation too, so it must be a C++ name.
        if not re.fullmatch(r"[^\W\d]\w*", self.name):
            raise RegistryError(
                f"name {self.name!r}: the host API's name, one word of letters, digits and _ "
                "(not a digit first), since the client's operation is named by it")
        if self.name in CPP_KEYWORDS:
            raise RegistryError(f"name {self.name!r}: a word C++ keeps for itself, which "
                                "cannot name the client's operation")
        try:
            self.name.encode("gbk")
        except UnicodeEncodeError:
            raise RegistryError(f"name {self.name!r}: a character GBK lacks, where the host's "
                                "table holds every name in GBK") from None
        if self.result not in RESULTS:
            raise RegistryError(f"result {self.result!r}: one of {', '.join(RESULTS)}")
        self.params = [Param(p.strip()) for p in params.split(",") if p.strip()]
        names = [p.name for p in self.params]
        if len(set(names)) != len(names):
            raise RegistryError("a parameter name twice")
        order = re.search(r"order\(([\d ]+)\)", marks)
        words = re.sub(r"order\([\d ]+\)", "", marks).split()
        if set(words) - MARKS:
            known = ", ".join(sorted(MARKS))
            raise RegistryError(f"marks {marks!r}: known are {known} and order(...)")
        self.inferred = "inferred" in words
        if self.inferred == ("fixed" in words):
            raise RegistryError("marks need exactly one of fixed and inferred")
        self.permission = "no-permission" not in words
        self.local = "local" in words
        self.host_api = "no-host-api" not in words
        if not self.host_api and not (self.local and self.result == "none" and not self.params):
            raise RegistryError("no-host-api: only for a local operation, with result none "
                                "and no parameters")
        if self.local and order:
            raise RegistryError("a local operation's parameters are its host API's, in its order")
        self.order = ([int(i) for i in order.group(1).split()] if order
                      else list(range(len(self.params))))
        if sorted(self.order) != list(range(len(self.params))):
            raise RegistryError("the order is not a permutation of the parameters")
        # A C++ default only where every parameter behind it has one too.
        trailing = True
        for p in reversed(self.params):
            trailing = trailing and p.optional
            p.cpp_default = p.default if trailing else None

    def host_params(self):
        return [self.params[i] for i in self.order]

    def host_kinds(self):
        return [p.host_kind for p in self.host_params()]


def read_registry(path):
    ops = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.strip() and not line.startswith("#"):
                ops.append(Operation(number, line.rstrip("\n"), path))
    seen = {}
    for op in ops:
        if op.name in seen:
            sys.exit(f"{path}:{op.line}: {op.name} is the operation of line {seen[op.name]} "
                     "already")
        seen[op.name] = op.line
    return ops


def records(ops):
    seen = []
    for op in ops:
        for p in op.params:
            if p.record and p.record not in seen:
                seen.append(p.record)
    return seen


def record_uses(ops):
    """For each record kind, the operations taking one record of it and those
    taking an array cell of it."""
    uses = {r: ([], []) for r in records(ops)}
    for op in ops:
        for p in op.params:
            if p.record and op.name not in uses[p.record][p.kind.endswith("[]")]:
                uses[p.record][p.kind.endswith("[]")].append(op.name)
    return uses


def number_permissions(ops, names, path):
    """Sets each operation's number in the host's permission list (None for
    one that needs none) and returns the names no operation asks for."""
    number = {name: i for i, name in enumerate(names, 1)}
    for op in ops:
        op.permission_number = number.get(op.name) if op.permission else None
        if op.permission and op.permission_number is None:
            sys.exit(f"{path}:{op.line}: {op.name} is not in the permission list; "
                     "mark it no-permission")
        if not op.permission and op.name in number:
            sys.exit(f"{path}:{op.line}: {op.name} is permission {number[op.name]} of the "
                     "list, but marked no-permission")
    asked = {op.name for op in ops if op.permission}
    return [name for name in names if name not in asked]


def plain(ops):
    """The operations that are one call of their host API and nothing else."""
    return [op for op in ops if not op.local]


def gbk_literal(text):
    return '"' + "".join(f"\\x{b:02X}" for b in text.encode("gbk")) + '"'


def int64_literal(value):
    """A C++ int64_t constant; the lowest has no literal of its own."""
    return f"({value + 1} - 1)" if value == -2**63 else str(value)


def c_string(text):
    """A literal holding the GBK bytes of `text` whatever the compiler's
    execution character set."""
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            out.append(gbk_literal(ch)[1:-1])
    # A hex escape runs on over hex digits: close and reopen the literal.
    return '"' + re.sub(r"(\\x[0-9A-F]{2})(?=[0-9A-Fa-f])", r'\1""', "".join(out)) + '"'


GENERATED = "// Generated by cmake/generate_catalogue.py from src/zt/hostapi/catalogue.txt.\n"


UNBROKEN = "\0"  # a blank the comment's lines are not broken at


def comment(op, prefix="// "):
    if not op.host_api:
        text = "Calls no host API."
    else:
        received = ", ".join(p.described() for p in op.host_params())
        text = f"Host receives the key, {received}; " if received else "Host receives the key; "
        text += f"returns {RESULTS[op.result].doc}."
    if op.permission:
        # The name and its number kept on one line.
        text += f" Permission {op.name}{UNBROKEN}({op.permission_number})."
    elif op.host_api:
        text += " Needs no permission."
    if op.note:
        text += f" {op.note[0].upper()}{op.note[1:]}."
    if op.inferred:
        text += " Inferred list."
    return prefix + text


def comment_lines(op, indent):
    return textwrap.fill(comment(op, ""), WIDTH - len(indent) - 3, initial_indent=indent + "// ",
                         subsequent_indent=indent + "// ",
                         break_long_words=False).replace(UNBROKEN, " ") + "\n"


def cols(text):
    """Columns `text` takes in an editor: two for a wide character."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def wrapped(head, items, tail, indent):
    """head + items joined by ", " + tail, broken after commas to fit WIDTH."""
    line = head + ", ".join(items) + tail
    if cols(line) <= WIDTH:
        return line + "\n"
    lines, current = [], head
    for i, item in enumerate(items):
        piece = item + (", " if i + 1 < len(items) else tail)
        if current.strip() and cols(current) + cols(piece.rstrip()) > WIDTH:
            lines.append(current.rstrip())
            current = indent
        current += piece
    lines.append(current)
    return "\n".join(lines) + "\n"


def call(op, indent):
    """The body's call of the host function, with the words of each parameter."""
    result = RESULTS[op.result]
    args = [f"Api::{op.name}"] + [p.host for p in op.host_params()]
    keyword = "" if op.result == "none" else "return "
    return wrapped(f"{indent}{keyword}CallApi<{result.call}>(", args, ");", indent + "    ")


def declaration(op):
    params = [f"{p.ctype} {p.name}" + (f" = {p.cpp_default}" if p.cpp_default is not None else "")
              for p in op.params]
    return (comment_lines(op, "  ") +
            wrapped(f"  {RESULTS[op.result].ctype} {op.name}(", params, ") const {", "      ") +
            call(op, "    ") + "  }\n")


def host_call(op):
    """The host side of a local operation, which its own code calls."""
    params = [f"{p.ctype} {p.name}" for p in op.params]
    head = f"  {RESULTS[op.result].ctype} Host_{op.name}("
    return wrapped(head, params, ") const {", "      ") + call(op, "    ") + "  }\n"


def local_declarations(ops, template, path):
    """The local operations' declarations, each marker line "@HOST name@"
    replaced by the comment the registry gives that operation."""
    local = {op.name: op for op in ops if op.local}
    placed, out = set(), []
    for number, line in enumerate(template.splitlines(keepends=True), 1):
        m = re.fullmatch(r"(\s*)@HOST (\S+)@\s*", line)
        if not m:
            out.append(line)
            continue
        op = local.get(m.group(2))
        if op is None or op.name in placed:
            sys.exit(f"{path}:{number}: {m.group(2)} is no local operation of the registry"
                     if op is None else f"{path}:{number}: a second marker for {op.name}")
        placed.add(op.name)
        out.append(comment_lines(op, m.group(1)))
    for op in local.values():
        if op.name not in placed:
            sys.exit(f"registry line {op.line} ({op.name}): a local operation, but {path} "
                     f"has no line @HOST {op.name}@ before its declaration")
    return "".join(out)


def client_header(ops, template, locals_template, locals_path):
    for placeholder in ("@GENERATED@", "@OPERATIONS@", "@LOCAL_OPERATIONS@", "@HOST_CALLS@"):
        if placeholder + "\n" not in template:
            sys.exit(f"template: no {placeholder} line")
    host_calls = "".join(host_call(op) for op in ops if op.local and op.host_api)
    return (template.replace("@GENERATED@\n", GENERATED)
            .replace("@OPERATIONS@\n", "".join(declaration(op) for op in plain(ops)))
            .replace("@LOCAL_OPERATIONS@\n", local_declarations(ops, locals_template, locals_path))
            .replace("@HOST_CALLS@\n", host_calls))


def catalogue_header(ops):
    enum = "".join(f"  {op.name},\n" for op in ops)
    return f"""{GENERATED}// The host API operations as data: one enumerator per operation, in the
// client's order, and the names the host's API table spells them by.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zt {{

enum class Api : uint16_t {{
{enum}}};

inline constexpr std::size_t kApiCount = {len(ops)};

// The host API's name, GBK, as its table spells it.
extern const char* const kApiNames[kApiCount];

inline std::size_t ApiIndex(Api api) {{ return static_cast<std::size_t>(api); }}
inline const char* ApiName(Api api) {{ return kApiNames[ApiIndex(api)]; }}

}}  // namespace zt
"""


def records_header(ops):
    body = "".join(f"struct {r};\n" for r in records(ops))
    return f"""{GENERATED}// The host's record kinds. Their layouts are the host's: the client only
// passes their addresses, so each kind is a distinct type that plug-in code
// completes with the host's layout, and a record of one kind cannot be
// passed where another is expected. docs/host-api.md ("Record kinds") shows
// how a plug-in declares one.
#pragma once

namespace zt {{

{body}
}}  // namespace zt
"""


def stand_in_records(ops):
    body = "".join(f"struct {r} {{\n  uint32_t words[4];\n}};\n" for r in records(ops))
    return f"""{GENERATED}// Layouts of the host's record kinds for tests, which only need complete
// types whose addresses they pass: four words each. A plug-in completes the
// kinds with the host's layouts instead.
#pragma once

#include <cstdint>

#include "zt/hostapi/records.h"

namespace zt {{

{body}
}}  // namespace zt
"""


def names_source(ops):
    body = "".join(f"    {gbk_literal(op.name)},  // {op.name}\n" for op in ops)
    return f"""{GENERATED}#include "zt/hostapi/catalogue.h"

namespace zt {{

const char* const kApiNames[kApiCount] = {{
{body}}};

}}  // namespace zt
"""


def entries_header(ops):
    kinds = wrapped("enum class HostKind : uint8_t { ", list(HOST_KINDS), " };", "  ").rstrip("\n")
    results = ", ".join(r.host_kind for r in RESULTS.values())
    kind_rows = "".join(f"    {{{c_string(name)}, {words}}},  // {k}\n"
                        for k, (words, name) in HOST_KINDS.items())
    result_rows = []
    for word, r in RESULTS.items():
        low, high = r.numbers or (0, 0)
        result_rows.append(f"    {{{c_string(word)}, {c_string(r.accepts)},\n"
                           f"     {'true' if r.numbers else 'false'}, {int64_literal(low)}, "
                           f"{int64_literal(high)}}},\n")
    return GENERATED + f"""// What the registry says of each operation and of the kinds its host side
// uses, for the tests and the tools; the DLL carries only the names
// (catalogue.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/hostapi/catalogue.h"

namespace zt {{

// What a host function receives for one argument: one 32-bit word, or two
// (a 64-bit value, a real, or a payload's address and count).
{kinds}
// What a host function returns.
enum class HostResult : uint8_t {{ {results} }};

// An argument kind as the workbench and the test kit name it, and the stack
// words it takes; indexed by the kind.
struct HostKindDescription {{
  const char* name;
  int words;
}};
inline constexpr HostKindDescription kHostKindDescriptions[] = {{
{kind_rows}}};

// A result kind by the registry's word, and what a stand-in host may be told
// to answer for it; indexed by the kind.
struct HostResultDescription {{
  const char* name;
  const char* accepts;  // for the message that refuses an answer
  bool number;          // answered by a whole number from low to high
  int64_t low;
  int64_t high;
}};
inline constexpr HostResultDescription kHostResultDescriptions[] = {{
{"".join(result_rows)}}};

inline const HostKindDescription& Describe(HostKind kind) {{
  return kHostKindDescriptions[static_cast<std::size_t>(kind)];
}}
inline const HostResultDescription& Describe(HostResult kind) {{
  return kHostResultDescriptions[static_cast<std::size_t>(kind)];
}}
inline int WordsOf(HostKind kind) {{ return Describe(kind).words; }}

struct CatalogueEntry {{
  const char* name;    // the host API's name, GBK
  const char* result;  // the result kind; "" for a local operation
  const char* note;    // what the kinds do not say
  bool local;          // does work of its own around its host API, or instead of one
  bool inferred;       // the argument list was read from the API's name
  bool permission;     // the registration record has a permission of this name
  bool hostApi;        // calls the host API of its name
  HostResult hostResult;
  // What the host API receives after the key, in its order.
  const HostKind* hostKinds;
  std::size_t hostKindCount;

  const HostKind* begin() const {{ return hostKinds; }}
  const HostKind* end() const {{ return hostKinds + hostKindCount; }}
}};

extern const CatalogueEntry kCatalogue[kApiCount];

}}  // namespace zt
"""


def entries_source(ops):
    count, listed, rows = 0, [], []
    for op in ops:
        host = op.host_kinds()
        result = "" if op.local else op.result
        flags = ", ".join("true" if b else "false"
                          for b in (op.local, op.inferred, op.permission, op.host_api))
        rows.append(f"    {{{gbk_literal(op.name)}, {c_string(result)}, {c_string(op.note)}, "
                    f"{flags},\n"
                    f"     HostResult::{RESULTS[op.result].host_kind}, kHostKinds + {count}, "
                    f"{len(host)}}},\n")
        if host:
            listed.append(f"    // {op.name}\n" +
                          wrapped("    ", [f"HostKind::{k}" for k in host], ",", "    "))
        count += len(host)
    return f"""{GENERATED}#include "zt/hostapi/catalogue_entries.h"

namespace zt {{
namespace {{

// The host kinds of every operation, one after the other.
const HostKind kHostKinds[] = {{
{"".join(listed)}}};

}}  // namespace

const CatalogueEntry kCatalogue[kApiCount] = {{
{"".join(rows)}}};

}}  // namespace zt
"""


def kinds_header(ops):
    calls = []
    for op in plain(ops):
        types = [RESULTS[op.result].call] + [p.test_type for p in op.params]
        order = ", ".join(map(str, op.order))
        args = [f"Api::{op.name}", f"std::vector<int>{{{order}}}", f"&HostApiClient::{op.name}"]
        calls.append(wrapped("  visit.template operator()<", types, ">(", "      ") +
                     wrapped("      ", args, ");", "      "))
    return f"""{GENERATED}// The operations that are one call of their host API, with the C++ kinds
// of their arguments (argument_kinds.h), for the tests that walk the
// catalogue: VisitHostCalls calls
//   visit.template operator()<Result, Kinds...>(api, hostOrder, &HostApiClient::name)
// for each, in the client's order; hostOrder lists the caller's positions
// in the order the host receives them.
#pragma once

#include <vector>

#include "zt/hostapi/host_api_client.h"

namespace zt {{

template <typename Visitor>
void VisitHostCalls(Visitor& visit) {{
{"".join(calls)}}}

}}  // namespace zt
"""


def counts(ops):
    """The figures the README gives, by what they count."""
    return {
        "operations": len(ops),
        "host APIs": sum(op.host_api for op in ops),
        "plain": len(plain(ops)),
        "local": sum(op.local for op in ops),
        "fixed": sum(not op.inferred for op in ops),
        "fixed plain": sum(not op.inferred and not op.local for op in ops),
        "inferred": sum(op.inferred for op in ops),
    }


# The reference's example of record kinds, which the tests compile as it
# stands (tests/sdk/public_headers.cmake finds it by the marker).
RECORD_EXAMPLE = """\
#include <cstddef>
#include <cstdint>

#include "zt/hostapi/cells.h"
#include "zt/hostapi/host_api_client.h"

// The record kinds this plug-in uses, completed once in a header of its own
// that every file using them includes. The fields below are placeholders:
// write the host's, in its order and with its sizes.
namespace zt {

struct GroupInfo {
  int64_t group;
  int32_t memberCount;
  int32_t memberLimit;
};

struct FriendInfo {
  int64_t qq;
  int32_t age;
  int32_t gender;
};

}  // namespace zt

// 查询群信息 fills a record of the caller's.
int32_t MemberCount(const zt::HostApiClient& client, int64_t account, int64_t group) {
  zt::GroupInfo info{};
  if (!client.查询群信息(account, group, info)) return -1;
  return info.memberCount;
}

// 取好友列表 stores a block of records of its own into the cell, which the
// cell frees; Elements() copies them out.
std::size_t FriendCount(const zt::HostApiClient& client, int64_t account) {
  zt::ArrayCell<zt::FriendInfo> friends;
  client.取好友列表(account, friends);
  return friends.Elements().size();
}
"""
EXAMPLE_MARKER = "<!-- the tests compile this block as it stands -->"


def record_section(ops):
    uses = record_uses(ops)
    rows = "".join(f"| `{r}` | {', '.join(f'`{n}`' for n in single)} | "
                   f"{', '.join(f'`{n}`' for n in listed)} |\n"
                   for r, (single, listed) in uses.items())
    return f"""## Record kinds

The client knows {len(uses)} record kinds of the host's, passed one record at a time
(`&R`) or as an array cell of them (`&R[]`). Their layouts are the host's: the
client passes the record's or the cell's address and never reads a record,
so `zt/hostapi/records.h` declares each kind as an incomplete type in
`namespace zt`, a distinct type that cannot be passed where another kind is
expected. A plug-in that needs a kind completes it: a `struct` of the kind's
name in `namespace zt`, with the fields the host's documentation gives, in
its order and with its sizes (records cross the boundary as bytes, so keep
the fields trivially copyable). Declare each kind once, in a header of the
plug-in's that every file using it includes: two layouts of one kind in one
program break C++'s one-definition rule. A record of its own, and the
elements of an array cell (`ArrayCell<R>::Count`, `Elements`), need the
complete type; an empty array cell for the host to fill does not, and a kind
the plug-in does not use stays incomplete.

{EXAMPLE_MARKER}
```cpp
{RECORD_EXAMPLE}```

| record kind | one record in | an array cell of them in |
|---|---|---|
{rows}"""


def docs(ops, unasked):
    n = counts(ops)
    rows = []
    for number, op in enumerate(ops, 1):
        arguments = ", ".join(f"{p.doc} `{p.name}`" for p in op.params) or "none"
        result = op.result
        notes = [op.note] if op.note else []
        if op.order != list(range(len(op.params))):
            notes.append("host order: " + ", ".join(op.params[i].name for i in op.order))
        if op.local:
            notes.append("does work of its own" if op.host_api
                         else "does work of its own; calls no host API")
            if not op.host_api:
                arguments, result = "no host API", "none"
        mark = "inferred" if op.inferred else "fixed"
        permission = f"`{op.name}` ({op.permission_number})" if op.permission else "none"
        rows.append(f"| {number} | `{op.name}` | {arguments} | {result} | {permission} | {mark} | "
                    f"{'; '.join(notes)} |\n")
    return f"""<!-- Generated by cmake/generate_catalogue.py from src/zt/hostapi/catalogue.txt; do not edit. -->
# Host API reference

Every operation of `zt::HostApiClient` (`zt/hostapi/host_api_client.h`), in the
order of the client's table of operations: {n["operations"]} operations, {n["plain"]} of them
plain calls of the host API of their name, {n["local"]} that do work of their own.
Arguments follow the plug-in key, which the client passes first. A `?` marks
an argument the caller may leave out (0, false or the empty text unless a
default is given), `&` an argument passed by address (a variable, cell or
record of the caller's that the host may read and fill). For an operation
that does work of its own, the arguments and the result are those its host
API receives and returns (`bytes`: the data's address and count, `routine`: a
routine's address); the header declares what the caller passes.

The list column says how far to trust the argument list:

- **fixed** ({n["fixed"]} operations): the host contract fixes the argument list.
- **inferred** ({n["inferred"]} operations): the list was read from the API's name, in
  the host's order, with texts, 32-bit integers, flags and 64-bit integers
  only: check an inferred list against the host's own documentation before
  you rely on it.

Host functions remove their own arguments from the stack, so a wrong list
would unbalance the caller's stack. Every call is guarded instead: a host
function that removes other words than the client passed, or changes ebx,
esi, edi or ebp, leaves the caller's stack and registers as they were, and
the operation fails as if the API were missing ("", 0 or false; what the
host stored through an address stays). The first such call of an operation
after `Initialize` writes one line to the host's log through `输出日志`,
naming the operation, the words passed (the key included) and the words the
host function removed; `HostApiClient::Mismatches()` lists the same. That
line means the list here is wrong: send it to us with the host's name and
version, as an issue of this project, and we correct it.

The permission column names the permission the registration record asks for
(`PluginInfoBuilder::AddPermissions` by name) and, in brackets, its number in
the host's permission list, which `PluginInfoBuilder::AddPermission` takes
and `zt::Permission` is valued by; the `#` column is the client's order, not
that number. "none" means the host API needs none. The host's list also holds
{", ".join(f"`{name}`" for name in unasked)}, which {"names" if len(unasked) == 1 else "name"} no operation.

{record_section(ops)}
## Operations

| # | operation | arguments after the key | result | permission | list | notes |
|---|---|---|---|---|---|---|
{"".join(rows)}"""


# The README's figures of the operations, each as the README words it (a
# blank standing for any run of white space) with the figure as its one
# group, and what it counts.
README_FIGURES = [
    (r"client for the host's (\d+) plug-in APIs", "operations"),
    (r"(\d+) of its argument lists are fixed by the host contract", "fixed"),
    (r"fixed by the host contract, (\d+) are inferred", "inferred"),
    (r"\((\d+) functions\) as a recording stand-in", "host APIs"),
    (r"lists all (\d+) operations in the client's", "operations"),
    (r"(\d+) lists are fixed by the host", "fixed"),
    (r"\((\d+) plain calls and the", "fixed plain"),
    (r"and the (\d+) operations that do work of their own", "local"),
    (r"the other (\d+) were read from the API's name", "inferred"),
]


def readme(ops, text, path):
    """The README with its figures set to the registry's counts."""
    n = counts(ops)
    for wording, what in README_FIGURES:
        found = list(re.finditer(wording.replace(" ", r"\s+"), text))
        if len(found) != 1:
            shown = wording.replace(r"(\d+)", "N").replace("\\", "")
            sys.exit(f'{path}: {len(found)} places read "{shown}", one expected: each figure '
                     "is found by the words around it, README_FIGURES in "
                     "cmake/generate_catalogue.py; keep them, or change them there too")
        start, end = found[0].span(1)
        text = text[:start] + str(n[what]) + text[end:]
    return text


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("registry")
    parser.add_argument("--permissions", required=True)
    parser.add_argument("--template")
    parser.add_argument("--locals")
    parser.add_argument("--out")
    parser.add_argument("--docs")
    parser.add_argument("--readme")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    ops = read_registry(args.registry)
    unasked = number_permissions(ops, read_permissions(args.permissions), args.registry)
    if args.docs:
        outputs = {args.docs: docs(ops, unasked)}
        if args.readme:
            outputs[args.readme] = readme(ops, read(args.readme), args.readme)
        if args.check:
            stale = [path for path, text in outputs.items() if read(path) != text]
            if stale:
                # The generator is no program of its own (no execute bit):
                # the command runs it with python3, quoted for a shell.
                command = "python3 " + shlex.join(a for a in sys.argv if a != "--check")
                sys.exit(f"{' and '.join(stale)} not what the registry gives: run {command}")
            return
        for path, text in outputs.items():
            write_if_changed(path, text)
        return
    if not (args.template and args.locals and args.out):
        parser.error("--template, --locals and --out, or --docs")
    template, locals_template = read(args.template), read(args.locals)
    out = os.path.join(args.out, "zt", "hostapi")
    files = {
        "host_api_client.h": client_header(ops, template, locals_template, args.locals),
        "catalogue.h": catalogue_header(ops),
        "records.h": records_header(ops),
        "stand_in_records.h": stand_in_records(ops),
        "catalogue_names.cpp": names_source(ops),
        "catalogue_entries.h": entries_header(ops),
        "catalogue_entries.cpp": entries_source(ops),
        "catalogue_kinds.h": kinds_header(ops),
    }
    for name, text in files.items():
        write_if_changed(os.path.join(out, name), text)


if __name__ == "__main__":
    main()
