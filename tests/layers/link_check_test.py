#!/usr/bin/env python3
"""Configuring refuses a target that links a target of a higher layer, and
says how to mend it: a copy of the tree whose bottom layer links the one
above, configured natively (the check runs in every build).

usage: link_check_test.py SOURCE_DIR CMAKE
"""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path()
CMAKE = "cmake"


class LinkCheck(unittest.TestCase):
    def test_a_link_up_a_layer_is_refused_with_the_way_to_mend_it(self):
        with tempfile.TemporaryDirectory() as made:
            tree = Path(made) / "tree"
            shutil.copytree(SOURCE, tree, ignore=lambda folder, names: [
                n for n in names if n == ".git" or (Path(folder) == SOURCE and
                                                    n.startswith("build"))])
            with open(tree / "src/zt/text/CMakeLists.txt", "a", encoding="utf-8") as f:
                f.write("target_link_libraries(zt_text PRIVATE zt_services_core)\n")
            run = subprocess.run(
                [CMAKE, "-S", str(tree), "--preset", "sanitize", "-B", str(Path(made) / "b"),
                 "-DZT_BUILD_TESTS=OFF"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                text=True)
            said = " ".join(run.stdout.split())
            self.assertNotEqual(run.returncode, 0, run.stdout)
            self.assertIn("zt_text (zt/text) links zt_services_core of the higher layer "
                          "zt/services", said)
            self.assertIn("ZT_LAYERS in src/CMakeLists.txt, bottom first", said)
            self.assertIn("move what it needs down to its layer or below, or the target up",
                          said)


if __name__ == "__main__":
    SOURCE = Path(sys.argv.pop(1))
    CMAKE = sys.argv.pop(1)
    unittest.main()
