// Tests that end their own process: the plug-in hangs, crashes, lets an
// exception out of _AppStart or ends the process with code 0, which would
// pass for a test that passed, there or on a thread of its own afterwards. kit_guard_cases.py runs
// each and checks how it ended; they are not run as tests of their own.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

TEST(Guard, ThreadExit) {
  zt::testkit::PluginUnderTest plugin{"fixture_misbehaving_thread_exit.dll"};
  ASSERT_TRUE(plugin.Loaded());
  plugin.Register();
  EXPECT_EQ(plugin.Start(), 0);
  // The plug-in's thread ends the process meanwhile, while no entry point runs.
  std::this_thread::sleep_for(std::chrono::seconds(30));
  ADD_FAILURE() << "the thread of fixture_misbehaving_thread_exit.dll did not end the process";
}

}  // namespace
