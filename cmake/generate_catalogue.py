#!/usr/bin/env python3
"""Derives the host API client's sources and its reference from the registry
of host API operations (src/hostapi/catalogue.txt).

    generate_catalogue.py REGISTRY --template H_IN --locals INC --out DIR
    generate_catalogue.py REGISTRY --locals INC --docs FILE [--check]

The first form writes into DIR/hostapi: host_api_client.h (the template with
the operations' declarations), catalogue.h, records.h, catalogue_names.cpp
(what the DLL needs: the names), catalogue_entries.h and .cpp (the
descriptions, for tests and tools only), catalogue.inc and record_kinds.inc
(X-lists for tests and tools). Files whose text is unchanged are left alone,
so the build does not recompile for nothing. The second form writes the
reference, or with --check fails when FILE differs from what it would write.
"""
import argparse
import os
import re
import sys
import textwrap
import unicodedata

WIDTH = 100  # columns of the generated header

SCALARS = {
    # kind: (C++ parameter, macro word, left out)
    "text": ("TextArg", "TXT", "{}"),
    "int32": ("int32_t", "I32", "0"),
    "flag": ("bool", "FLAG", "false"),
    "int64": ("int64_t", "I64", "0"),
    "real": ("double", "REAL", "0"),
}
RESULTS = {
    "text": ("std::string", "result::Text", "TXT", "a copy of the host's text"),
    "int32": ("int32_t", "result::Int32", "I32", "the host's int32"),
    "flag": ("bool", "result::Flag", "FLAG", "the host's flag"),
    "int64": ("int64_t", "result::Int64", "I64", "the host's int64"),
    "none": ("void", "result::None", "NIL", "nothing"),
}


class Param:
    """One parameter: its C++ declaration, what the host receives for it,
    its word in the X-list and in the documentation."""

    def __init__(self, kind, name, where):
        self.kind, self.name = kind, name
        self.optional = False
        self.default = None  # the C++ default when left out
        self.record = None  # the match of a record kind's name
        if not re.fullmatch(r"[a-z][A-Za-z0-9]*", name):
            sys.exit(f"{where}: parameter name {name!r}")
        m = re.fullmatch(r"int32\?=(-?\w+)\[(-?\w+)\.\.(-?\w+)\]", kind)
        if m:
            d, lo, hi = m.groups()
            self._set("int32_t", f"kind::Int32Within<{d}, {lo}, {hi}>::Host({name})",
                      f"I32_IN({d}, {lo}, {hi})", f"int32? (left out or outside {lo}..{hi}: {d})",
                      f" ({d} when left out or outside {lo}..{hi})")
            self.optional, self.default = True, d
            return
        m = re.fullmatch(r"int32\?=(-?\w+)", kind)
        if m:
            d = m.group(1)
            self._set("std::optional<int32_t>", f"{name}.value_or({d})", f"I32_OR({d})",
                      f"int32? (left out: {d})", f" ({d} when left out)")
            self.optional, self.default = True, "std::nullopt"
            return
        m = re.fullmatch(r"int32>=(-?\w+)", kind)
        if m:
            lo = m.group(1)
            self._set("int32_t", f"kind::Int32AtLeast<{lo}>::Host({name})", f"I32_MIN({lo})",
                      f"int32 (below {lo}: {lo})", f" (at least {lo})")
            return
        base, optional = kind.rstrip("?"), kind.endswith("?")
        if base in SCALARS:
            ctype, word, omitted = SCALARS[base]
            host = {"text": f"{name}.CStr()", "flag": f"kind::Flag::Host({name})"}.get(base, name)
            self._set(ctype, host, word + ("_" if optional else ""), kind)
            self.optional, self.default = optional, omitted if optional else None
            return
        m = re.fullmatch(r"&(int64|int32|text|bytes|int64\[\]|[A-Z]\w*\[\]|[A-Z]\w*)", base)
        if not m or (optional and base == "&bytes"):
            sys.exit(f"{where}: unknown kind {kind!r}")
        target = m.group(1)
        self.record = re.fullmatch(r"([A-Z]\w*)(\[\])?", target)
        if target in ("int64", "int32") or (self.record and not target.endswith("[]")):
            ctype = target + "_t" if target in ("int64", "int32") else target
            word = {"int64": "R_I64", "int32": "R_I32"}.get(target, f"R_REC{'_' if optional else ''}")
            if self.record:
                word = f"{word}({target})"
            elif optional:
                word += "_"
            host = name if optional else f"&{name}"
        else:
            ctype = {"text": "TextCell", "bytes": "ByteArrayCell", "int64[]": "Int64ArrayCell"}.get(
                target, f"ArrayCell<{target[:-2]}>")
            word = {"text": "R_TXT", "bytes": "R_BYTES", "int64[]": "R_I64S"}.get(
                target, f"R_RECS({target[:-2]})")
            if optional:
                word = word + "_" if "(" not in word else sys.exit(f"{where}: {kind!r}")
            host = f"{name} ? {name}->Location() : nullptr" if optional else f"{name}.Location()"
        self._set(ctype + ("*" if optional else "&"), host, word, kind,
                  " (0 when left out)" if optional else "")
        self.optional, self.default = optional, "nullptr" if optional else None

    def _set(self, ctype, host, word, doc, received=""):
        # `received`: what the comment adds after the name of what the host gets.
        self.ctype, self.host, self.word, self.doc = ctype, host, word, doc
        self.received = received

    def described(self):
        """The parameter as the host receives it, for the comment."""
        return ("&" if self.kind.startswith("&") else "") + self.name + self.received


class Operation:
    def __init__(self, number, line):
        fields = [f.strip() for f in line.split("|")]
        if len(fields) != 5:
            sys.exit(f"registry line {number}: five fields expected")
        self.name, self.result, params, marks, self.note = fields
        where = f"registry line {number} ({self.name})"
        self.local = self.result == "local"
        if not self.local and self.result not in RESULTS:
            sys.exit(f"{where}: result {self.result!r}")
        self.params = []
        for p in filter(None, (p.strip() for p in params.split(","))):
            kind, _, name = p.partition(" ")
            self.params.append(Param(kind, name.strip(), where))
        if self.local and self.params:
            sys.exit(f"{where}: a local operation declares its parameters itself")
        names = [p.name for p in self.params]
        if len(set(names)) != len(names):
            sys.exit(f"{where}: a parameter name twice")
        order = re.search(r"order\(([\d ]+)\)", marks)
        words = re.sub(r"order\([\d ]+\)", "", marks).split()
        if set(words) - {"fixed", "inferred", "no-permission"}:
            sys.exit(f"{where}: marks {marks!r}")
        self.inferred = "inferred" in words
        if self.inferred == ("fixed" in words):
            sys.exit(f"{where}: marks need exactly one of fixed and inferred")
        self.permission = "no-permission" not in words
        self.order = ([int(i) for i in order.group(1).split()] if order
                      else list(range(len(self.params))))
        if sorted(self.order) != list(range(len(self.params))):
            sys.exit(f"{where}: the order is not a permutation of the parameters")
        # A C++ default only where every parameter behind it has one too.
        trailing = True
        for p in reversed(self.params):
            trailing = trailing and p.optional
            p.cpp_default = p.default if trailing else None

    def host_params(self):
        return [self.params[i] for i in self.order]


def read_registry(path):
    ops = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.strip() and not line.startswith("#"):
                ops.append(Operation(number, line.rstrip("\n")))
    names = [op.name for op in ops]
    if len(set(names)) != len(names):
        sys.exit("registry: an operation named twice")
    return ops


def read_locals(path):
    """The local operations' declarations: name -> (result, parameters)."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"//[^\n]*", "", f.read())
    found = {}
    for m in re.finditer(r"([\w:<>]+)\s+(\w+)\(([^;]*?)\)\s*const;", text, re.S):
        found[m.group(2)] = (m.group(1), " ".join(m.group(3).split()))
    return found


def records(ops):
    seen = []
    for op in ops:
        for p in op.params:
            if p.record:
                name = p.record.group(1)
                if name not in seen:
                    seen.append(name)
    return seen


def gbk_literal(text):
    return '"' + "".join(f"\\x{b:02X}" for b in text.encode("gbk")) + '"'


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


GENERATED = "// Generated by cmake/generate_catalogue.py from src/hostapi/catalogue.txt.\n"


def comment(op):
    received = ", ".join(p.described() for p in op.host_params())
    text = f"// Host receives the key, {received}; " if received else "// Host receives the key; "
    text += f"returns {RESULTS[op.result][3]}."
    if op.note:
        text += f" {op.note[0].upper()}{op.note[1:]}."
    if op.inferred:
        text += " Inferred list."
    return text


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


def declaration(op):
    value, result = RESULTS[op.result][:2]
    params = [f"{p.ctype} {p.name}" + (f" = {p.cpp_default}" if p.cpp_default is not None else "")
              for p in op.params]
    args = [f"Api::{op.name}"] + [p.host for p in op.host_params()]
    keyword = "" if op.result == "none" else "return "
    text = textwrap.fill(comment(op)[3:], WIDTH - 5, initial_indent="  // ",
                         subsequent_indent="  // ", break_long_words=False)
    return (text + "\n" +
            wrapped(f"  {value} {op.name}(", params, ") const {", "      ") +
            wrapped(f"    {keyword}CallApi<{result}>(", args, ");", "        ") +
            "  }\n")


def client_header(ops, template):
    body = "".join(declaration(op) for op in ops if not op.local)
    if "@OPERATIONS@\n" not in template:
        sys.exit("template: no @OPERATIONS@ line")
    return template.replace("@OPERATIONS@\n", body).replace("@GENERATED@\n", GENERATED)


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
// passed where another is expected.
#pragma once

namespace zt {{

{body}
}}  // namespace zt
"""


def names_source(ops):
    body = "".join(f"    {gbk_literal(op.name)},  // {op.name}\n" for op in ops)
    return f"""{GENERATED}#include "hostapi/catalogue.h"

namespace zt {{

const char* const kApiNames[kApiCount] = {{
{body}}};

}}  // namespace zt
"""


ENTRIES_HEADER = GENERATED + """// What the registry says of each operation, for the tests and the tools;
// the DLL carries only the names (catalogue.h).
#pragma once

#include "hostapi/catalogue.h"

namespace zt {

struct CatalogueEntry {
  const char* name;       // the host API's name, GBK
  const char* arguments;  // the caller's argument kinds after the key
  const char* hostArguments;  // the same in the order the host receives them
  const char* result;     // the result kind; "" for a local operation
  const char* note;       // what the kinds do not say
  bool local;             // does work of its own; arguments and result are its own
  bool inferred;          // the argument list was read from the API's name
  bool permission;        // the registration record has a permission of this name
};

extern const CatalogueEntry kCatalogue[kApiCount];

}  // namespace zt
"""


def entries_source(ops):
    rows = []
    for op in ops:
        arguments = ", ".join(p.doc for p in op.params)
        host = ", ".join(p.doc for p in op.host_params())
        result = "" if op.local else op.result
        flags = ", ".join("true" if b else "false" for b in (op.local, op.inferred, op.permission))
        rows.append(f"    {{{gbk_literal(op.name)}, {c_string(arguments)}, {c_string(host)}, "
                    f"{c_string(result)}, "
                    f"{c_string(op.note)}, {flags}}},\n")
    return f"""{GENERATED}#include "hostapi/catalogue_entries.h"

namespace zt {{

const CatalogueEntry kCatalogue[kApiCount] = {{
{"".join(rows)}}};

}}  // namespace zt
"""


def x_list(ops):
    lines = [GENERATED, """// The operations as an X-list for tests and tools, in the client's order:
//   ZT_HOST_OP(name, result, (kinds), note)
//   ZT_HOST_OP_REORDERED(name, result, (kinds), (host order), note)
//   ZT_LOCAL_OP(name, note)
// with the kind words of kind_macros.h. The includer defines the three
// macros; this file undefines them at its end.
"""]
    for op in ops:
        note = c_string(op.note)
        if op.local:
            lines.append(f"ZT_LOCAL_OP({op.name}, {note})\n")
            continue
        kinds = ", ".join(p.word for p in op.params)
        result = RESULTS[op.result][2]
        if op.order != list(range(len(op.params))):
            order = ", ".join(map(str, op.order))
            lines.append(f"ZT_HOST_OP_REORDERED({op.name}, {result}, ({kinds}), ({order}), {note})\n")
        else:
            lines.append(f"ZT_HOST_OP({op.name}, {result}, ({kinds}), {note})\n")
    lines.append("\n#undef ZT_HOST_OP\n#undef ZT_HOST_OP_REORDERED\n#undef ZT_LOCAL_OP\n")
    return "".join(lines)


def record_list(ops):
    body = "".join(f"ZT_RECORD_KIND({r})\n" for r in records(ops))
    return (f"{GENERATED}// The record kinds as an X-list for tests; the includer defines\n"
            f"// ZT_RECORD_KIND, undefined at the end.\n{body}#undef ZT_RECORD_KIND\n")


def docs(ops, local_decls):
    fixed = sum(not op.inferred for op in ops)
    host = [op for op in ops if not op.local]
    inferred = sum(op.inferred for op in ops)
    rows = []
    for number, op in enumerate(ops, 1):
        if op.local:
            if op.name not in local_decls:
                sys.exit(f"local_operations.inc declares no {op.name}")
            result, params = local_decls[op.name]
            arguments, result = f"`{params}`" if params else "none", f"`{result}`"
        else:
            arguments = ", ".join(f"{p.doc} `{p.name}`" for p in op.params) or "none"
            result = op.result
        notes = [op.note] if op.note else []
        if op.order != list(range(len(op.params))):
            notes.append("host order: " + ", ".join(op.params[i].name for i in op.order))
        if op.local:
            notes.append("does work of its own")
        mark = "inferred" if op.inferred else "fixed"
        permission = f"`{op.name}`" if op.permission else "none"
        rows.append(f"| {number} | `{op.name}` | {arguments} | {result} | {permission} | {mark} | "
                    f"{'; '.join(notes)} |\n")
    return f"""<!-- Generated by cmake/generate_catalogue.py from src/hostapi/catalogue.txt; do not edit. -->
# Host API reference

Every operation of `zt::HostApiClient` (`hostapi/host_api_client.h`), in the
order of the client's table of operations: {len(ops)} operations, {len(host)} of them
plain calls of the host API of their name, {len(ops) - len(host)} that do work of their own.
Arguments follow the plug-in key, which the client passes first. A `?` marks
an argument the caller may leave out (0, false or the empty text unless a
default is given), `&` an argument passed by address (a variable, cell or
record of the caller's that the host may read and fill).

The list column says how far to trust the argument list:

- **fixed** ({fixed} operations): the host contract fixes the argument list.
- **inferred** ({inferred} operations): the list was read from the API's name, in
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
(`PluginInfoBuilder::AddPermissions`); "none" means the host API needs none.
The host's list also holds `领取红包`, which names no operation.

| # | operation | arguments after the key | result | permission | list | notes |
|---|---|---|---|---|---|---|
{"".join(rows)}"""


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("registry")
    parser.add_argument("--template")
    parser.add_argument("--locals", required=True)
    parser.add_argument("--out")
    parser.add_argument("--docs")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    ops = read_registry(args.registry)
    local_decls = read_locals(args.locals)
    if args.docs:
        text = docs(ops, local_decls)
        if args.check:
            with open(args.docs, encoding="utf-8") as f:
                if f.read() != text:
                    sys.exit(f"{args.docs} is stale: run {' '.join(sys.argv[:-1])}")
            return
        write_if_changed(args.docs, text)
        return
    with open(args.template, encoding="utf-8") as f:
        template = f.read()
    out = os.path.join(args.out, "hostapi")
    write_if_changed(os.path.join(out, "host_api_client.h"), client_header(ops, template))
    write_if_changed(os.path.join(out, "catalogue.h"), catalogue_header(ops))
    write_if_changed(os.path.join(out, "records.h"), records_header(ops))
    write_if_changed(os.path.join(out, "catalogue_names.cpp"), names_source(ops))
    write_if_changed(os.path.join(out, "catalogue_entries.h"), ENTRIES_HEADER)
    write_if_changed(os.path.join(out, "catalogue_entries.cpp"), entries_source(ops))
    write_if_changed(os.path.join(out, "catalogue.inc"), x_list(ops))
    write_if_changed(os.path.join(out, "record_kinds.inc"), record_list(ops))


if __name__ == "__main__":
    main()
