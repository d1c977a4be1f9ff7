#!/usr/bin/env python3
"""The generators refuse a permission list that disagrees with itself or with
the registry of operations, naming the file and line, since every permission
number in the record, the header and the reference comes from that list; and
a stale reference names the command that regenerates it, and the
reference's table of counts, which the guides link to, counts the registry.

usage: registry_mismatch_test.py SOURCE_DIR
"""
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path()


def names_with(change):
    """The tree's permission list, its names changed by `change`."""
    lines = (SOURCE / "src/zt/contract/permissions.txt").read_text(encoding="utf-8").splitlines()
    head = [line for line in lines if line.startswith("#") or not line.strip()]
    names = [line for line in lines if line not in head]
    return "\n".join(head + change(names)) + "\n"


class Mismatch(unittest.TestCase):
    def generate(self, script, names, arguments):
        """The script's run on the list `names`, with `arguments(list, work)`."""
        with tempfile.TemporaryDirectory() as work:
            listed = Path(work) / "permissions.txt"
            listed.write_text(names, encoding="utf-8")
            command = [sys.executable, str(SOURCE / "cmake" / script), *arguments(listed, work)]
            return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  text=True)

    def test_the_permission_generator_refuses_a_bad_list(self):
        cases = [
            (lambda n: n[:3] + [n[0]] + n[3:], r"permissions\.txt:\d+: 输出日志 is the permission "
                                                r"of line \d+ already"),
            (lambda n: n[:1] + ["输出 日志"] + n[1:], r"permissions\.txt:\d+: not a name"),
        ]
        for change, error in cases:
            run = self.generate("generate_permissions.py", names_with(change),
                                lambda listed, work: [str(listed), "--out", work])
            self.assertNotEqual(run.returncode, 0)
            self.assertRegex(run.stderr, error)

    def test_the_catalogue_generator_refuses_a_list_that_disagrees_with_the_registry(self):
        cases = [
            (lambda n: [x for x in n if x != "QQ点赞"],
             r"catalogue\.txt:\d+: QQ点赞 is not in the permission list"),
            (lambda n: n + ["silk解码"],
             r"catalogue\.txt:\d+: silk解码 is permission \d+ of the list, but marked "
             r"no-permission"),
        ]
        for change, error in cases:
            run = self.generate(
                "generate_catalogue.py", names_with(change),
                lambda listed, work: [str(SOURCE / "src/zt/hostapi/catalogue.txt"), "--permissions",
                                      str(listed), "--example",
                                      str(SOURCE / "docs/record_kinds.cpp"),
                                      "--docs", str(Path(work) / "host-api.md")])
            self.assertNotEqual(run.returncode, 0)
            self.assertRegex(run.stderr, error)

    def test_a_stale_reference_names_a_command_that_brings_it_up_to_date(self):
        # The check runs as the test sdk.reference_is_current does; the
        # command it names is run as written, by a shell.
        with tempfile.TemporaryDirectory() as work:
            docs = Path(work) / "host-api.md"
            stale_text, changed = re.subn(
                r"^(\| operations of `zt::HostApiClient` \| )\d+", r"\g<1>0",
                (SOURCE / "docs/host-api.md").read_text(encoding="utf-8"), flags=re.MULTILINE)
            self.assertEqual(changed, 1)
            docs.write_text(stale_text, encoding="utf-8")
            check = [sys.executable, str(SOURCE / "cmake/generate_catalogue.py"),
                     str(SOURCE / "src/zt/hostapi/catalogue.txt"),
                     "--permissions", str(SOURCE / "src/zt/contract/permissions.txt"),
                     "--example", str(SOURCE / "docs/record_kinds.cpp"),
                     "--docs", str(docs), "--check"]
            stale = subprocess.run(check, stderr=subprocess.PIPE, text=True)
            self.assertNotEqual(stale.returncode, 0)
            command = stale.stderr.strip().partition(": run ")[2]
            self.assertTrue(command, stale.stderr)
            fix = subprocess.run(command, shell=True, stderr=subprocess.PIPE, text=True)
            self.assertEqual(fix.returncode, 0, f"{command}\n{fix.stderr}")
            self.assertEqual(subprocess.run(check).returncode, 0)

    @staticmethod
    def counts(registry, work):
        """The reference's table of counts written from `registry`, by row."""
        docs = Path(work) / "host-api.md"
        subprocess.run([sys.executable, str(SOURCE / "cmake/generate_catalogue.py"),
                        str(registry), "--permissions",
                        str(SOURCE / "src/zt/contract/permissions.txt"),
                        "--example", str(SOURCE / "docs/record_kinds.cpp"), "--docs", str(docs)],
                       check=True)
        section = docs.read_text(encoding="utf-8").partition("\n## Counts\n")[2]
        section = section.partition("\n## ")[0]
        return [int(m.group(1)) for m in re.finditer(r"^\|[^|\n]+\| (\d+) \|$", section,
                                                      re.MULTILINE)]

    def test_the_table_of_counts_follows_the_registry(self):
        # One plain operation with an inferred list fewer: the rows of the
        # operations, the plain calls, the host APIs and the inferred lists
        # each count one less, the others stay.
        registry = SOURCE / "src/zt/hostapi/catalogue.txt"
        lines = registry.read_text(encoding="utf-8").splitlines(keepends=True)
        dropped = [line for line in lines if line.startswith("发送群消息 |")]
        self.assertEqual(len(dropped), 1)
        self.assertIn("| inferred |", dropped[0])
        with tempfile.TemporaryDirectory() as work:
            before = self.counts(registry, work)
            fewer = Path(work) / "catalogue.txt"
            fewer.write_text("".join(line for line in lines if line not in dropped),
                             encoding="utf-8")
            after = self.counts(fewer, work)
        self.assertEqual(len(before), 7, before)
        # operations, plain, local, host APIs, fixed, fixed plain, inferred
        self.assertEqual([b - a for b, a in zip(before, after)], [1, 1, 0, 1, 0, 0, 1])
        self.assertEqual(before[0], before[1] + before[2])
        self.assertEqual(before[0], before[4] + before[6])


if __name__ == "__main__":
    SOURCE = Path(sys.argv.pop(1))
    sys.dont_write_bytecode = True
    unittest.main()
