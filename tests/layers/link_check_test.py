#!/usr/bin/env python3
"""Configuring refuses a target that links a target of a higher layer, and
says how to mend it: a copy of the tree whose target of a lower layer links
one above, configured with the preset of the case (the check runs in every
build of that preset).

usage: link_check_test.py SOURCE_DIR CMAKE CASE

CASE is src (natively, src/'s layers) or tools (for Windows, the tools').
"""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

# case: (preset, the lower target's CMakeLists.txt, the line appended there,
#        what the refusal says)
CASES = {
    "src": ("sanitize", "src/zt/text/CMakeLists.txt",
            "target_link_libraries(zt_text PRIVATE zt_services_core)",
            ["zt_text (zt/text) links zt_services_core of the higher layer zt/services",
             "ZT_LAYERS in src/CMakeLists.txt, bottom first"]),
    "tools": ("cross", "tools/zt/testhost/CMakeLists.txt",
              "target_link_libraries(zt_testhost PRIVATE zt_hostcore)",
              ["zt_testhost (zt/testhost) links zt_hostcore of the higher layer hostcore",
               "ZT_TOOL_LAYERS in tools/CMakeLists.txt, bottom first"]),
}

SOURCE = Path()
CMAKE = "cmake"
CASE = "src"


class LinkCheck(unittest.TestCase):
    def test_a_link_up_a_layer_is_refused_with_the_way_to_mend_it(self):
        preset, lists, line, refusal = CASES[CASE]
        with tempfile.TemporaryDirectory() as made:
            tree = Path(made) / "tree"
            shutil.copytree(SOURCE, tree, ignore=lambda folder, names: [
                n for n in names if n == ".git" or (Path(folder) == SOURCE and
                                                    n.startswith("build"))])
            with open(tree / lists, "a", encoding="utf-8") as f:
                f.write(line + "\n")
            run = subprocess.run(
                [CMAKE, "-S", str(tree), "--preset", preset, "-B", str(Path(made) / "b"),
                 "-DZT_BUILD_TESTS=OFF"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                text=True)
            said = " ".join(run.stdout.split())
            self.assertNotEqual(run.returncode, 0, run.stdout)
            for words in refusal:
                self.assertIn(words, said)
            self.assertIn("move what it needs down to its layer or below, or the target up",
                          said)


if __name__ == "__main__":
    SOURCE = Path(sys.argv.pop(1))
    CMAKE = sys.argv.pop(1)
    CASE = sys.argv.pop(1)
    unittest.main()
