// Tests that end their own process: the plug-in hangs, crashes, lets an
// exception out of _AppStart or ends the process there with code 0, which
// would pass for a test that passed. kit_guard_cases.py runs each and checks how it
// ended; they are not run as tests of their own.
#include <gtest/gtest.h>

#include "zt/testkit/plugin_under_test.h"

namespace {

void StartFixture(const char* dll) {
  zt::testkit::PluginUnderTest plugin{dll};
  ASSERT_TRUE(plugin.Loaded()) << dll;
  plugin.SetTimeLimit(3);
  plugin.Register();
  plugin.Start();
  ADD_FAILURE() << "_AppStart of " << dll << " returned";
}

TEST(Guard, Hang) { StartFixture("fixture_kit_hang.dll"); }
TEST(Guard, Crash) { StartFixture("fixture_kit_crash.dll"); }
TEST(Guard, Throw) { StartFixture("fixture_kit_throw.dll"); }
TEST(Guard, Exit) { StartFixture("fixture_kit_exit.dll"); }

}  // namespace
