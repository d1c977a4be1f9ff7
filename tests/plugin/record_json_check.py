#!/usr/bin/env python3
"""Reads the registration record the way a host would: the workbench prints
what 初始化 returned (as UTF-8), and Python's own JSON parser must accept it,
with every permission of the plug-in's table, in its order, each asking with
the same reason.

usage: record_json_check.py PERMISSION_LIST NAME SDKV EMULATOR... WORKBENCH

NAME and SDKV are the plug-in's name and the record's version text as the
build gives them.
"""
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from generate_permissions import read_permissions  # noqa: E402

REASON = "这是申请所有权限的例子"


def main():
    permission_list, name, sdkv, command = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    names = read_permissions(permission_list)

    out = subprocess.run(command + ["record"], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, timeout=60).stdout.decode("utf-8")
    lines = [line for line in out.splitlines() if line.startswith('{"sdkv"')]
    if len(lines) != 1:
        sys.exit("no single record line in the workbench's output:\n" + out)
    record = json.loads(lines[0])

    permissions = record["data"]["needapilist"]
    problems = []
    if len(names) != 372:
        problems.append(f"the permission list gives {len(names)} names")
    if list(permissions) != names:
        problems.append("permissions differ from the table or its order")
    if any(p != {"desc": REASON} for p in permissions.values()):
        problems.append("a permission asks with another reason")
    if record["appname"] != name or record["sdkv"] != sdkv:
        problems.append("identity keys are wrong")
    if problems:
        sys.exit("\n".join(problems))
    print(f"record parses: {len(permissions)} permissions in table order")


main()
