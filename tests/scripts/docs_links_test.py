#!/usr/bin/env python3
"""The README and the guides in docs/ hold together: every relative link
names a file of the tree and, after a #, a heading of that file (as GitHub
makes the anchor of a heading); the README starts with its two commands and
points to the four guides. The check finds a broken link and a missing
heading too.

usage: docs_links_test.py SOURCE_DIR
"""
import re
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path()
GUIDES = ["operator-guide.md", "author-guide.md", "maintainer-guide.md", "measured-figures.md"]
LINK = re.compile(r"\]\(([^)\s]+)\)")


def anchor(heading):
    """The anchor GitHub gives a heading: lower case, punctuation dropped
    (letters, digits, CJK characters, blanks, - and _ kept), blanks as -."""
    text = re.sub(r"[`*]", "", heading.strip().lower())
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def anchors(path):
    inside, found = False, set()
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("```"):
            inside = not inside
        elif not inside and re.match(r"#{1,6} ", line):
            found.add(anchor(line.lstrip("#")))
    return found


def broken_links(root, files):
    """Each link of `files` (paths under `root`) that names no file or no
    heading, as "file: link"."""
    broken = []
    for name in files:
        path = root / name
        text = re.sub(r"^```.*?^```", "", path.read_text(encoding="utf-8"),
                      flags=re.MULTILINE | re.DOTALL)
        for link in LINK.findall(text):
            if re.match(r"[a-z]+:", link):
                continue  # not a file of the tree
            target, _, fragment = link.partition("#")
            file = (path.parent / target).resolve() if target else path
            if not file.exists():
                broken.append(f"{name}: {link}")
            elif fragment and (file.suffix != ".md" or fragment not in anchors(file)):
                broken.append(f"{name}: {link}")
    return broken


class Docs(unittest.TestCase):
    def test_every_link_names_a_file_and_a_heading_of_it(self):
        files = ["README.md"] + [f"docs/{p.name}" for p in sorted((SOURCE / "docs").glob("*.md"))]
        self.assertEqual(broken_links(SOURCE, files), [])

    def test_the_check_finds_a_missing_file_and_a_missing_heading(self):
        with tempfile.TemporaryDirectory() as work:
            root = Path(work)
            (root / "docs").mkdir()
            (root / "docs/a.md").write_text("# A\n\n## The guard's cost\n\n```sh\n# no heading\n```\n",
                                            encoding="utf-8")
            (root / "README.md").write_text(
                "[ok](docs/a.md#the-guards-cost) [gone](docs/b.md) [no](docs/a.md#no-heading) "
                "[web](https://example.org/x)\n", encoding="utf-8")
            self.assertEqual(broken_links(root, ["README.md", "docs/a.md"]),
                             ["README.md: docs/b.md", "README.md: docs/a.md#no-heading"])

    def test_the_readme_starts_with_its_two_commands_and_points_to_the_guides(self):
        readme = (SOURCE / "README.md").read_text(encoding="utf-8")
        first = re.search(r"^```sh\n(.*?)^```", readme, re.MULTILINE | re.DOTALL)
        self.assertIsNotNone(first)
        self.assertEqual([line.split()[0] for line in first.group(1).splitlines()],
                         ["tools/run.sh", "tools/test.sh"])
        for guide in GUIDES:
            self.assertIn(f"(docs/{guide}", readme)
        self.assertLessEqual(len(readme.splitlines()), 120, "the README is meant to be short")


if __name__ == "__main__":
    SOURCE = Path(sys.argv.pop(1))
    sys.dont_write_bytecode = True
    unittest.main()
