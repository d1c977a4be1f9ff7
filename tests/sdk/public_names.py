#!/usr/bin/env python3
"""Installs the SDK and its test kit and checks that what an author includes
keeps to the SDK's own names: every header lies under include/zt, and at
namespace scope outside namespace zt a header declares nothing but the
C-linkage names the linker matches (Zt...), which no namespace can hold, and
explicit specializations of another library's templates, which name nothing.

    public_names.py BUILD_DIR PREFIX
    public_names.py --check INCLUDE_DIR   (the check alone, on a given tree)
"""
import pathlib
import re
import shutil
import subprocess
import sys

# Comments, then literals (kept as empty quotes, so extern "C" stays
# recognisable), then preprocessor lines with their continuations.
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.DOTALL)
LITERAL = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')
DIRECTIVE = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.MULTILINE)
NAMESPACE = re.compile(r"(?:inline\s+)?namespace\s*([\w:]*)\s*$")
C_LINKAGE = re.compile(r'^extern\s*""\s*')
PIECE = re.compile(r"([^{};]*)([{};])")
# The declared name of a C-linkage declaration: the last identifier before
# its parameter list (or the end, for a variable).
C_NAME = re.compile(r"([A-Za-z_@][\w@]*)\s*(?:\(|$|=|\[)")


def code_of(text):
    text = COMMENT.sub(" ", text)
    text = LITERAL.sub('""', text)
    return DIRECTIVE.sub(" ", text)


def c_name(statement):
    """The name a C-linkage declaration gives, or None."""
    head = statement.split("(", 1)[0] + ("(" if "(" in statement else "")
    found = C_NAME.findall(head)
    return found[-1] if found else None


def outside_zt(text):
    """Yields each declaration at namespace scope outside namespace zt."""
    code = code_of(text)
    # Scopes: ("zt", _) inside zt, ("namespace", name), ("c", _) an extern "C"
    # block, ("body", _) anything else: a class, a function, an initialiser.
    scopes = []
    # Each run of code up to the next brace or semicolon, with that mark.
    for piece in PIECE.finditer(code):
        head, mark = piece.group(1).strip(), piece.group(2)
        if mark == "}":
            if scopes:
                scopes.pop()
            continue
        in_body = any(kind == "body" for kind, _ in scopes)
        in_zt = any(kind == "zt" for kind, _ in scopes)
        if mark == "{" and not in_body:
            match = NAMESPACE.search(head)
            if match and head == match.group(0):
                name = match.group(1)
                inside = in_zt or name == "zt" or name.startswith("zt::")
                scopes.append(("zt" if inside else "namespace", name))
                continue
            if C_LINKAGE.match(head) and C_LINKAGE.sub("", head) == "":
                scopes.append(("c", None))
                continue
        if not in_body and not in_zt and head:
            yield from judged(head, scopes)
        if mark == "{":
            scopes.append(("body", None))


def judged(head, scopes):
    head = " ".join(head.split())
    # An explicit specialization of another library's template names nothing new.
    if head.startswith("static_assert") or head.startswith("template <>"):
        return
    in_c = any(kind == "c" for kind, _ in scopes)
    if in_c or C_LINKAGE.match(head):
        name = c_name(C_LINKAGE.sub("", head))
        if name and name.lstrip("_@").startswith("Zt"):
            return
    where = "::".join(name or "(anonymous)" for kind, name in scopes if kind == "namespace")
    yield f"{head[:100]}" + (f" (in namespace {where})" if where else " (at global scope)")


def check(include):
    faults = []
    headers = sorted(p for p in include.rglob("*") if p.is_file())
    if not headers:
        faults.append(f"no headers under {include}")
    for header in headers:
        relative = header.relative_to(include).as_posix()
        if not relative.startswith("zt/"):
            faults.append(f"{relative}: installed outside include/zt")
        for found in outside_zt(header.read_text(encoding="utf-8")):
            faults.append(f"{relative}: declares outside namespace zt: {found}")
    return headers, faults


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        include = pathlib.Path(argv[2])
    elif len(argv) == 3:
        build, prefix = argv[1], pathlib.Path(argv[2])
        shutil.rmtree(prefix, ignore_errors=True)
        for component in ("sdk", "testkit"):
            subprocess.run(["cmake", "--install", build, "--prefix", str(prefix),
                            "--component", component], check=True, stdout=subprocess.DEVNULL)
        include = prefix / "include"
    else:
        sys.exit(__doc__)
    headers, faults = check(include)
    for fault in faults:
        print(fault)
    print(f"{len(headers)} headers checked, {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
