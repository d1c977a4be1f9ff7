// Tests that fail by design, run one by one by kit_guard_cases.py, which
// checks how each failed; they are not run as tests of their own. The
// plug-in hangs, crashes, lets an exception out of _AppStart or ends the
// process with code 0, which would pass for a test that passed, there or on
// a thread of its own afterwards: the kit ends the process. A thread of the
// plug-in calls the host after the last entry point: the test fails as it
// ends. A text the kit recorded differs from a literal: the failure reads as
// Chinese.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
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

// The worker calls 100 ms after the hook returned; no entry point follows.
TEST(TestEnd, AWorkersLateCall) {
  zt::testkit::PluginUnderTest plugin{"fixture_worker_late.dll"};
  plugin.Register();
  plugin.Start();
  plugin.Send("你好");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

// The plug-in logs 已启动 as it starts, and sends a message on as it came.
TEST(Texts, ComparedAsChinese) {
  zt::testkit::PluginUnderTest plugin{"fixture_slips_throw.dll"};
  plugin.ExpectHandlerException();
  plugin.Register();
  plugin.Start();
  EXPECT_EQ(plugin.CallsTo("输出日志").at(0).Text(0), "启动");
  EXPECT_EQ(plugin.CallsTo("输出日志").at(0).Text(0), std::string("启动"));
  EXPECT_EQ(plugin.Send("你好"), std::string("您好"));
  EXPECT_EQ(plugin.Send("你好"), "您好");
}

}  // namespace
