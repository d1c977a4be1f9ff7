"""Reads and checks the registry of host API operations
(src/zt/hostapi/catalogue.txt): what each line's kinds, result and marks
mean, the record kinds the operations use, and the figures they add up to.
The generator and the tests that count operations import it; it writes
nothing.

Errors name the registry's file and line and show the line.
"""
import re
import sys


class Kind:
    """What one kind word of the registry means, in the registry's own terms:
    what the host receives and how the caller hands it over (the generator
    spells that in C++), and how the reference and the comments write it."""

    def __init__(self, word, form, target, host_kind, optional, doc=None, received="",
                 record=None, numbers=(None, None, None)):
        self.word = word            # as the registry writes it
        self.form = form            # "value", "int32 within", "int32 or", "int32 at least",
                                    # "variable" or "cell"
        self.target = target        # a value's or a variable's word, what a cell holds
        self.host_kind = host_kind  # the HostKind the host function receives
        self.optional = optional    # the caller may leave it out
        self.doc = doc or word      # as the reference writes it
        self.received = received    # what the comment adds after the name
        self.record = record        # the record kind it names, if any
        self.default, self.low, self.high = numbers  # an int32 kind's numbers, as written


# What a host function receives for an argument: the words it takes and its
# name where the workbench and the test kit show it (the registry's word; an
# array cell or a record by what it is).
HOST_KINDS = {"Text": (1, "text"), "Int32": (1, "int32"), "Int64": (2, "int64"),
              "Flag": (1, "flag"), "Real": (2, "real"), "Int32Address": (1, "&int32"),
              "Int64Address": (1, "&int64"), "TextCell": (1, "&text"), "BytesCell": (1, "&bytes"),
              "ArrayCell": (1, "&array"), "RecordAddress": (1, "&record"), "Bytes": (2, "bytes"),
              "Routine": (1, "routine")}

# The host kind of each value word.
VALUES = {"text": "Text", "int32": "Int32", "flag": "Flag", "int64": "Int64", "real": "Real",
          "bytes": "Bytes", "routine": "Routine"}


def value_kind(m):
    base, optional = m.group(1), bool(m.group(2))
    return Kind(m.group(0), "value", base, VALUES[base], optional)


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
    return Kind(m.group(0), "int32 within", "int32", "Int32", True,
                f"int32? (left out or outside {lo}..{hi}: {d})",
                f" ({d} when left out or outside {lo}..{hi})", numbers=(d, lo, hi))


def int32_or(m):
    d = m.group(1)
    int32_value(m.group(0), d)
    return Kind(m.group(0), "int32 or", "int32", "Int32", True, f"int32? (left out: {d})",
                f" ({d} when left out)", numbers=(d, None, None))


def int32_at_least(m):
    lo = m.group(1)
    int32_value(m.group(0), lo)
    return Kind(m.group(0), "int32 at least", "int32", "Int32", False, f"int32 (below {lo}: {lo})",
                f" (at least {lo})", numbers=(None, lo, None))


def by_address(m, form, host_kind, record=None):
    """A parameter passed by address: the caller's variable, record or cell,
    which it may leave out when marked so."""
    optional = bool(m.group(2))
    return Kind(m.group(0), form, m.group(1), host_kind, optional,
                received=" (0 when left out)" if optional else "", record=record)


def variable(m):
    target = m.group(1)
    if target in ("int64", "int32"):
        return by_address(m, "variable", "Int64Address" if target == "int64" else "Int32Address")
    return by_address(m, "variable", "RecordAddress", target)


def cell(m):
    target = m.group(1)
    if target in ("text", "bytes"):
        return by_address(m, "cell", "TextCell" if target == "text" else "BytesCell")
    return by_address(m, "cell", "ArrayCell", None if target == "int64[]" else target[:-2])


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
    """One result word of the registry: the host's result kind, how the
    comments write it, and what a stand-in host may be told to answer for
    it: a whole number within `numbers` (low, high), described by `accepts`
    when it is more than that."""

    def __init__(self, host_kind, doc, accepts=None, numbers=None):
        self.host_kind, self.doc = host_kind, doc
        self.numbers = numbers
        self.accepts = accepts or f"a whole number from {numbers[0]} to {numbers[1]}"


RESULTS = {
    "text": Result("Text", "a copy of the host's text", accepts="any text"),
    "int32": Result("Int32", "the host's int32", numbers=(-2**31, 2**31 - 1)),
    "flag": Result("Flag", "the host's flag", accepts="true, false, 1 or 0", numbers=(0, 1)),
    "int64": Result("Int64", "the host's int64", numbers=(-2**63, 2**63 - 1)),
    "none": Result("None", "nothing", accepts="no answer: it returns nothing"),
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
        self.meaning = made
        self.doc, self.host_kind, self.record = made.doc, made.host_kind, made.record
        self.received = made.received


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


def counts(ops):
    """The figures the reference's table of counts gives, by what they count."""
    return {
        "operations": len(ops),
        "host APIs": sum(op.host_api for op in ops),
        "plain": len(plain(ops)),
        "local": sum(op.local for op in ops),
        "fixed": sum(not op.inferred for op in ops),
        "fixed plain": sum(not op.inferred and not op.local for op in ops),
        "inferred": sum(op.inferred for op in ops),
    }
