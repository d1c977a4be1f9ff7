#!/usr/bin/env python3
"""A failed fetch of the voice test's ffmpeg shows npm's reason and the path
of npm's log, and leaves nothing behind that looks fetched. The registry is
a port nobody listens on; the packages of the test use are installed by the
time the tests run.

usage: ffmpeg_fetch_test.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from own_environment import own_environment

SOURCE = Path()


class FfmpegFetch(unittest.TestCase):
    @unittest.skipIf(shutil.which("npm") is None, "no npm on this machine")
    @unittest.skipIf(os.environ.get("ZT_SKIP_DEPS") == "1", "the tools come some other way")
    def test_a_failed_fetch_says_why(self):
        with tempfile.TemporaryDirectory() as cache:
            env = own_environment(XDG_CACHE_HOME=cache,
                                  npm_config_registry="http://127.0.0.1:9/",
                                  npm_config_fetch_retries="0")
            run = subprocess.run(["bash", str(SOURCE / "tools/ensure-deps.sh"), "--test"],
                                 capture_output=True, text=True, env=env, timeout=120)
            self.assertEqual(run.returncode, 1, run.stderr)
            self.assertIn("ECONNREFUSED", run.stderr)
            self.assertIn("A complete log of this run can be found in", run.stderr)
            self.assertIn("ensure-deps.sh: npm could not fetch @ffmpeg-installer/win32-ia32", run.stderr)
            self.assertEqual(list((Path(cache) / "z-tail").iterdir()), [])


if __name__ == "__main__":
    SOURCE = Path(sys.argv.pop(1))
    unittest.main()
