#!/usr/bin/env python3
"""The README's figures of the client's operations are the registry's: an
operation added to the registry fails this until the README says so too.

    readme_figures_test.py --registry catalogue.txt --readme README.md
"""
import argparse
import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "cmake"))
import generate_catalogue  # noqa: E402

# Each figure as the README words it (its lines joined by single blanks),
# and what it counts (generate_catalogue.counts).
FIGURES = [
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--registry", required=True)
    parser.add_argument("--readme", required=True)
    args = parser.parse_args()
    counts = generate_catalogue.counts(generate_catalogue.read_registry(args.registry))
    with open(args.readme, encoding="utf-8") as f:
        readme = " ".join(f.read().split())
    wrong = 0
    for wording, what in FIGURES:
        found = list(re.finditer(wording, readme))
        if len(found) != 1:
            print(f"README: {len(found)} places match {wording!r}, one expected")
            wrong += 1
        elif int(found[0].group(1)) != counts[what]:
            print(f"README: \"{found[0].group(0)}\", but the registry counts {counts[what]} "
                  f"({what})")
            wrong += 1
    print(f"{len(FIGURES)} figures checked, {wrong} wrong")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
