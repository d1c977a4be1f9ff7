"""The environment a script runs in under test: the caller's, without the
project's own variables (ZT_...) and the display, which change what the
scripts do (a ZT_DISPLAY set in the shell that runs ctest made the usage
test's scripts wait for that display), plus the test's own settings."""
import os


def own_environment(**settings):
    kept = {name: value for name, value in os.environ.items()
            if not name.startswith("ZT_") and name != "DISPLAY"}
    return dict(kept, **settings)
