#!/usr/bin/env python3
"""Derives the host API client's sources and its reference from the registry
of host API operations (src/zt/hostapi/catalogue.txt).

    generate_catalogue.py REGISTRY --permissions LIST --templates TEMPLATES --out DIR
    generate_catalogue.py REGISTRY --permissions LIST --example CPP --docs FILE [--check]

LIST is the host's permission list (src/zt/contract/permissions.txt): the
header's comments and the reference give each operation's permission with
its number there.

The first form writes into DIR/zt/hostapi: host_api_client.h (the operations'
declarations, the local operations' declarations from local_operations.in
with their registry comments, and the host calls of those), catalogue.h,
records.h, catalogue_names.cpp (what the DLL needs: the names), and for the
tests, the test kit and the workbench only: catalogue_entries.h and .cpp
(what the registry says of each operation, its host side included, and
how the tools name the host's kinds and what answers they take),
catalogue_kinds.h (the operations' C++ kinds, for the tests that walk them)
and stand_in_records.h (record layouts for tests). Each file NAME is the
template TEMPLATES/NAME.in with its @PLACEHOLDER@s filled: the templates
hold the fixed code, this script only the tables the registry gives. Files whose text is unchanged are left alone, so the build does not
recompile for nothing. The second form writes the reference, showing the
example of record kinds CPP and starting with the table of the operations'
counts that the guides link to instead of writing the figures out, or with
--check fails when it differs from what it would write.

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
from catalogue_registry import (HOST_KINDS, RESULTS, counts, number_permissions,  # noqa: E402
                                plain, read_registry, record_uses, records)
from generate_permissions import read_permissions, write_if_changed  # noqa: E402

WIDTH = 100  # columns of the generated header

# A value word in C++: the parameter's type, the word(s) the host receives
# ("{n}" standing for the name), the tests' kind type, the default when left
# out.
CPP_VALUES = {
    "text": ("TextArg", "{n}.CStr()", "kind::Text", "{}"),
    "int32": ("int32_t", "{n}", "kind::Int32", "0"),
    "flag": ("bool", "kind::Flag::Host({n})", "kind::Flag", "false"),
    "int64": ("int64_t", "{n}", "kind::Int64", "0"),
    "real": ("double", "{n}", "kind::Real", "0"),
    "bytes": ("const Bytes&", "kind::Payload::Host({n})", "kind::Payload", "{}"),
    "routine": ("RoutineAddress", "kind::Routine::Host({n})", "kind::Routine", "{}"),
}

# A result word in C++: the operation's result and the client's result kind.
CPP_RESULTS = {"text": ("std::string", "result::Text"), "int32": ("int32_t", "result::Int32"),
               "flag": ("bool", "result::Flag"), "int64": ("int64_t", "result::Int64"),
               "none": ("void", "result::None")}


class CppKind:
    """A parameter's kind in C++: its type, the word(s) the host receives
    ("{n}" standing for the name), the tests' kind type and the default when
    left out (None: required)."""

    def __init__(self, ctype, host, test_type, default=None):
        self.ctype, self.host, self.test_type, self.default = ctype, host, test_type, default


def addressed(kind, ctype, test_types):
    """A kind passed by address: a reference to the caller's variable, record
    or cell, a pointer when it may be left out."""
    cell = kind.form == "cell"
    if kind.optional:
        return CppKind(ctype + "*", "{n} ? {n}->Location() : nullptr" if cell else "{n}",
                       test_types[1], "nullptr")
    return CppKind(ctype + "&", "{n}.Location()" if cell else "&{n}", test_types[0])


def cpp_kind(kind):
    if kind.form == "value":
        ctype, host, test_type, omitted = CPP_VALUES[kind.target]
        return CppKind(ctype, host, test_type, omitted if kind.optional else None)
    if kind.form == "int32 within":
        tested = f"kind::Int32Within<{kind.default}, {kind.low}, {kind.high}>"
        return CppKind("int32_t", tested + "::Host({n})", tested, kind.default)
    if kind.form == "int32 or":
        tested = f"kind::Int32Or<{kind.default}>"
        return CppKind("std::optional<int32_t>", tested + "::Host({n})", tested, "std::nullopt")
    if kind.form == "int32 at least":
        tested = f"kind::Int32AtLeast<{kind.low}>"
        return CppKind("int32_t", tested + "::Host({n})", tested)
    target = kind.target
    if kind.form == "variable" and target in ("int64", "int32"):
        alias = "kind::Int64Ref" if target == "int64" else "kind::Int32Ref"
        return addressed(kind, target + "_t", (alias, alias + "Opt"))
    if kind.form == "variable":
        record = f"::zt::{target}"
        return addressed(kind, target,
                         (f"kind::RecordRef<{record}>", f"kind::RecordRefOpt<{record}>"))
    if target == "text":
        return addressed(kind, "TextCell", ("kind::TextCellRef", "kind::TextCellRefOpt"))
    if target == "bytes":
        return addressed(kind, "ByteArrayCell",
                         ("kind::ByteArrayCellRef", "kind::CellRefOpt<ByteArrayCell>"))
    element = "int64_t" if target == "int64[]" else target[:-2]
    tested = element if element == "int64_t" else f"::zt::{element}"
    ctype = "Int64ArrayCell" if element == "int64_t" else f"ArrayCell<{element}>"
    return addressed(kind, ctype,
                     (f"kind::ArrayCellRef<{tested}>", f"kind::ArrayCellRefOpt<{tested}>"))


def passed(param):
    """What the host receives for the parameter, in C++."""
    return cpp_kind(param.meaning).host.replace("{n}", param.name)


def defaults(op):
    """Each parameter's C++ default: only where every parameter behind it has
    one too."""
    found, trailing = [], True
    for p in reversed(op.params):
        default = cpp_kind(p.meaning).default
        trailing = trailing and default is not None
        found.append(default if trailing else None)
    return found[::-1]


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


def described(param):
    """The parameter as the host receives it, for the comment."""
    return ("&" if param.kind.startswith("&") else "") + param.name + param.received


def comment(op, prefix="// "):
    if not op.host_api:
        text = "Calls no host API."
    else:
        received = ", ".join(described(p) for p in op.host_params())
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
    result = CPP_RESULTS[op.result]
    args = [f"Api::{op.name}"] + [passed(p) for p in op.host_params()]
    keyword = "" if op.result == "none" else "return "
    return wrapped(f"{indent}{keyword}CallApi<{result[1]}>(", args, ");", indent + "    ")


def declaration(op):
    params = [f"{cpp_kind(p.meaning).ctype} {p.name}" + (f" = {d}" if d is not None else "")
              for p, d in zip(op.params, defaults(op))]
    return (comment_lines(op, "  ") +
            wrapped(f"  {CPP_RESULTS[op.result][0]} {op.name}(", params, ") const {", "      ") +
            call(op, "    ") + "  }\n")


def host_call(op):
    """The host side of a local operation, which its own code calls."""
    params = [f"{cpp_kind(p.meaning).ctype} {p.name}" for p in op.params]
    head = f"  {CPP_RESULTS[op.result][0]} Host_{op.name}("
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


# A placeholder of a template: alone on its line, it stands for lines (each
# ending in a line break); within a line, for a piece of it.
PLACEHOLDER = re.compile(r"^@([A-Z_]+)@\n|@([A-Z_]+)@", re.MULTILINE)


def fill(template, path, values):
    """The template with each placeholder replaced by its value; each of
    `values` must appear exactly once, and no other placeholder at all."""
    values = dict(values, GENERATED=GENERATED)
    found = [m.group(1) or m.group(2) for m in PLACEHOLDER.finditer(template)]
    for name in sorted(set(found) | set(values)):
        if name not in values:
            sys.exit(f"{path}: @{name}@ is no placeholder of this template; "
                     f"it takes {', '.join(f'@{v}@' for v in values)}")
        if found.count(name) != 1:
            sys.exit(f"{path}: @{name}@ {found.count(name)} times, once expected")
    return PLACEHOLDER.sub(lambda m: values[m.group(1) or m.group(2)], template)


def client_header(ops, locals_template, locals_path):
    host_calls = "".join(host_call(op) for op in ops if op.local and op.host_api)
    return {
        "OPERATIONS": "".join(declaration(op) for op in plain(ops)),
        "LOCAL_OPERATIONS": local_declarations(ops, locals_template, locals_path),
        "HOST_CALLS": host_calls,
    }


def catalogue_header(ops):
    return {"OPERATIONS": "".join(f"  {op.name},\n" for op in ops), "COUNT": str(len(ops))}


def records_header(ops):
    return {"RECORDS": "".join(f"struct {r};\n" for r in records(ops))}


def stand_in_records(ops):
    return {"RECORDS": "".join(f"struct {r} {{\n  uint32_t words[4];\n}};\n"
                               for r in records(ops))}


def names_source(ops):
    return {"NAMES": "".join(f"    {gbk_literal(op.name)},  // {op.name}\n" for op in ops)}


def entries_header(ops):
    result_rows = []
    for word, r in RESULTS.items():
        low, high = r.numbers or (0, 0)
        result_rows.append(f"    {{{c_string(word)}, {c_string(r.accepts)},\n"
                           f"     {'true' if r.numbers else 'false'}, {int64_literal(low)}, "
                           f"{int64_literal(high)}}},\n")
    return {
        "HOST_KINDS": wrapped("  ", list(HOST_KINDS), "", "  "),
        "HOST_RESULTS": ", ".join(r.host_kind for r in RESULTS.values()),
        "HOST_KIND_ROWS": "".join(f"    {{{c_string(name)}, {words}}},  // {k}\n"
                                  for k, (words, name) in HOST_KINDS.items()),
        "HOST_RESULT_ROWS": "".join(result_rows),
    }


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
    return {"HOST_KINDS": "".join(listed), "ENTRIES": "".join(rows)}


def kinds_header(ops):
    calls = []
    for op in plain(ops):
        types = [CPP_RESULTS[op.result][1]] + [cpp_kind(p.meaning).test_type for p in op.params]
        order = ", ".join(map(str, op.order))
        args = [f"Api::{op.name}", f"std::vector<int>{{{order}}}", f"&HostApiClient::{op.name}"]
        calls.append(wrapped("  visit.template operator()<", types, ">(", "      ") +
                     wrapped("      ", args, ");", "      "))
    return {"VISITS": "".join(calls)}


# The tables of each file written, by the file's name (its template is the
# name with .in).
SOURCES = {
    "catalogue.h": catalogue_header,
    "records.h": records_header,
    "stand_in_records.h": stand_in_records,
    "catalogue_names.cpp": names_source,
    "catalogue_entries.h": entries_header,
    "catalogue_entries.cpp": entries_source,
    "catalogue_kinds.h": kinds_header,
}

# Marks a block the tests build as it stands, in the reference as in the
# author's guide (tests/sdk/build_example.cmake finds the guide's by it).
EXAMPLE_MARKER = "<!-- the tests build this block as it stands -->"


def record_section(ops, example):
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
{example}```

| record kind | one record in | an array cell of them in |
|---|---|---|
{rows}"""


# The rows of the reference's table of counts, in order: what each counts
# (a key of catalogue_registry.counts) and how the table names it.
COUNT_ROWS = [
    ("operations", "operations of `zt::HostApiClient`"),
    ("plain", "of them plain calls of the host API of their name"),
    ("local", "of them operations that do work of their own"),
    ("host APIs", "host APIs the operations call, each served by the workbench and the test kit"),
    ("fixed", "argument lists fixed by the host contract"),
    ("fixed plain", "of them plain calls"),
    ("inferred", "argument lists inferred from the API's name"),
]


def count_table(n):
    return ("| what | count |\n|---|---|\n" +
            "".join(f"| {what} | {n[key]} |\n" for key, what in COUNT_ROWS))


def docs(ops, unasked, example):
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

## Counts

The guides give these figures by this table, which the generator writes from
the registry (a test fails while it is stale):

{count_table(n)}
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

{record_section(ops, example)}
## Operations

| # | operation | arguments after the key | result | permission | list | notes |
|---|---|---|---|---|---|---|
{"".join(rows)}"""


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("registry")
    parser.add_argument("--permissions", required=True)
    parser.add_argument("--templates")
    parser.add_argument("--out")
    parser.add_argument("--example")
    parser.add_argument("--docs")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    ops = read_registry(args.registry)
    unasked = number_permissions(ops, read_permissions(args.permissions), args.registry)
    if args.docs:
        if not args.example:
            parser.error("--docs needs --example, the example of record kinds it shows")
        outputs = {args.docs: docs(ops, unasked, read(args.example))}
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
    if not (args.templates and args.out):
        parser.error("--templates and --out, or --docs")
    locals_path = os.path.join(args.templates, "local_operations.in")
    tables = {"host_api_client.h": client_header(ops, read(locals_path), locals_path)}
    tables.update((name, emit(ops)) for name, emit in SOURCES.items())
    files = {}
    for name, values in tables.items():
        path = os.path.join(args.templates, name + ".in")
        files[name] = fill(read(path), path, values)
    out = os.path.join(args.out, "zt", "hostapi")
    for name, text in files.items():
        write_if_changed(os.path.join(out, name), text)


if __name__ == "__main__":
    main()
