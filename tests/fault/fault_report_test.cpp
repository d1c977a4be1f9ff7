// The fault texts and the choice of report. A raised fault ends the process,
// so those cases run as death tests. Where the report would be a message box,
// only the native build runs them (it writes the box to stderr); the real
// boxes are read from the window by fault_box_test.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include "zt/contract/plugin_info_builder.h"
#include "zt/runtime/checked_list.h"
#include "zt/runtime/fatal_fault.h"

namespace {

#ifdef _WIN32
constexpr int kFaultExitCode = -1;
#else
constexpr int kFaultExitCode = 255;  // -1 as a POSIX exit status
#endif

// What a writer of report texts writes into a fresh buffer.
template <typename Write>
std::string Written(Write write) {
  static zt::ReportText text;  // 4 KB: kept off the test's stack
  text.Clear();
  write(text);
  return std::string(text.View());
}

std::string Message(std::string_view faultText, int32_t site, int32_t detail) {
  return Written([&](zt::ReportText& t) { zt::WriteFaultMessage(t, faultText, site, detail); });
}

std::string AllocationText(std::size_t bytes) {
  return Written([&](zt::ReportText& t) { zt::WriteAllocationFaultText(t, bytes); });
}

TEST(FaultTexts, MessageAndAllocationText) {
  EXPECT_EQ(Message("text", 7, -9), "text\r\n7, -9\r\n");
  EXPECT_EQ(Message("", -2147483647 - 1, 2147483647), "\r\n-2147483648, 2147483647\r\n");
  EXPECT_EQ(AllocationText(1234), "分配 1234 字节内存失败!");
  EXPECT_EQ(AllocationText(3000000000u), "分配 3000000000 字节内存失败!");
  EXPECT_EQ(AllocationText(0), "分配 0 字节内存失败!");
  EXPECT_EQ(zt::FaultText(1), "数组成员引用下标超出定义范围");
  EXPECT_EQ(zt::FaultText(4), "数组成员引用下标必须大于等于1");
  EXPECT_FALSE(zt::FaultText(10).empty());
  for (int32_t unused : {2, 3, 6, 7, 8, 9, 11, -1}) EXPECT_EQ(zt::FaultText(unused), "") << unused;
}

TEST(FaultTexts, AReportTextCutsWhatDoesNotFitAtACharacterBoundary) {
  const std::string filler(zt::ReportText::kCapacity - 1, 'a');
  EXPECT_EQ(Written([&](zt::ReportText& t) { t.Append(filler).Append("语"); }), filler);
  EXPECT_EQ(Written([&](zt::ReportText& t) { t.Append(filler).Append("x语"); }), filler + "x");
}

TEST(FaultTexts, PluginReportNamesThePlugin) {
  zt::PluginInfoBuilder().Set_appname("Z_示例插件");
  const std::string message = Message(zt::FaultText(1), 3, 4);
  auto box = [](int32_t code, std::string_view m) {
    return Written([&](zt::ReportText& t) { zt::WriteRuntimeErrorBoxText(t, code, m); });
  };
  auto title = [] { return Written([](zt::ReportText& t) { zt::WriteRuntimeErrorBoxTitle(t); }); };
  EXPECT_EQ(box(1, message),
            "插件[Z_示例插件]运行时发生易类型错误\r\n"
            "\r\n"
            "错误代码：1\r\n"
            "错误信息：\r\n"
            "数组成员引用下标超出定义范围\r\n"
            "3, 4\r\n");
  EXPECT_EQ(title(), "插件运行出错：Z_示例插件");
  EXPECT_EQ(box(-7, ""),
            "插件[Z_示例插件]运行时发生易类型错误\r\n\r\n错误代码：-7\r\n错误信息：\r\n");

  zt::PluginInfoBuilder().Set_appname("");
  EXPECT_EQ(box(0, "m"), "插件[]运行时发生易类型错误\r\n\r\n错误代码：0\r\n错误信息：\r\nm");
  EXPECT_EQ(title(), "插件运行出错：");
}

TEST(FaultTexts, GenericReportGivesCodeAndMessage) {
  EXPECT_EQ(Written([](zt::ReportText& t) { zt::WriteGenericFaultBoxText(t, 5, "what\r\n"); }),
            "错误代码：5\r\n错误信息：\r\nwhat\r\n");
  EXPECT_EQ(std::string(zt::kGenericFaultBoxTitle), "错误");
}

// A report that shows nothing: it tells on stderr what it was given, in
// ASCII so that any regex engine can read it.
std::string expectedMessage;
int32_t ReportToStderr(int32_t code, const char* message) {
  std::fprintf(stderr, "reported code %d, message %s\n", static_cast<int>(code),
               message == expectedMessage ? "as raised" : "changed");
  return 1;
}

TEST(FaultDeathTest, InstalledReportGetsCodeAndMessageThenTheProcessEnds) {
  zt::InstallFaultHandler(&ReportToStderr);
  expectedMessage = Message(zt::FaultText(5), 12, -3);
  EXPECT_EXIT(zt::RaiseFatalFault(5, 12, -3), ::testing::ExitedWithCode(kFaultExitCode),
              "reported code 5, message as raised");
  expectedMessage = Message(AllocationText(4000000000u), 101, 16);
  EXPECT_EXIT(zt::RaiseAllocationFault(4000000000u, 101, 16),
              ::testing::ExitedWithCode(kFaultExitCode), "reported code 0, message as raised");
}

TEST(FaultDeathTest, ListGuardsRaiseOneAboveAndFourBelow) {
  zt::InstallFaultHandler(&ReportToStderr);
  std::array<int, 3> list{};
  EXPECT_EQ(&zt::CheckedEntry(list, 3, 1), &list[2]);
  expectedMessage = Message(zt::FaultText(1), 77, 4);
  EXPECT_EXIT(zt::CheckedEntry(list, 4, 77), ::testing::ExitedWithCode(kFaultExitCode),
              "reported code 1, message as raised");
  expectedMessage = Message(zt::FaultText(4), 77, 0);
  EXPECT_EXIT(zt::CheckedEntry(list, 0, 77), ::testing::ExitedWithCode(kFaultExitCode),
              "reported code 4, message as raised");
}

#ifndef _WIN32
// The native platform writes each box as "== title (style 0x..) ==" and its
// text; '=' is no GBK trail byte and stands in none of the texts, so
// "[^=]*$" after a box means it was the only one.
int32_t RaiseAgain(int32_t, const char*) { zt::RaiseFatalFault(4, 1, 2); }
int32_t Decline(int32_t, const char*) { return 0; }

TEST(FaultDeathTest, WithoutAReportTheGenericBoxShows) {
  zt::InstallFaultHandler(nullptr);
  EXPECT_EXIT(zt::RaiseFatalFault(1, 3, 4), ::testing::ExitedWithCode(kFaultExitCode),
              "^== 错误 \\(style 0x10\\) ==\n[^=]*数组成员引用下标超出定义范围\r\n3, 4\r\n[^=]*$");
}

TEST(FaultDeathTest, PluginReportShowsAloneAfterTheNameIsSet) {
  zt::PluginInfoBuilder().Set_appname("Z_示例插件");
  EXPECT_EXIT(zt::RaiseFatalFault(1, 3, 4), ::testing::ExitedWithCode(kFaultExitCode),
              "^== 插件运行出错：Z_示例插件 \\(style 0x2030\\) ==\n"
              "插件\\[Z_示例插件\\]运行时发生易类型错误\r\n\r\n错误代码：1\r\n[^=]*$");
  EXPECT_EXIT(zt::RaiseAllocationFault(99, 101, 0), ::testing::ExitedWithCode(kFaultExitCode),
              "^== [^=]*\\(style 0x2030\\) ==\n[^=]*错误代码：0\r\n错误信息：\r\n"
              "分配 99 字节内存失败!\r\n101, 0\r\n[^=]*$");
}

TEST(FaultDeathTest, AFaultInsideTheReportGetsTheGenericBox) {
  zt::InstallFaultHandler(&RaiseAgain);
  EXPECT_EXIT(zt::RaiseFatalFault(1, 3, 4), ::testing::ExitedWithCode(kFaultExitCode),
              "^== 错误 \\(style 0x10\\) ==\n[^=]*下标必须大于等于1\r\n1, 2\r\n[^=]*$");
}

TEST(FaultDeathTest, AReportThatDeclinesIsFollowedByTheGenericBox) {
  zt::InstallFaultHandler(&Decline);
  EXPECT_EXIT(zt::RaiseFatalFault(5, 3, 4), ::testing::ExitedWithCode(kFaultExitCode),
              "^== 错误 \\(style 0x10\\) ==\n[^=]*$");
}

// The first thread's report is under way when a second thread faults: the
// second waits for the end the first brings, and shows no box of its own.
int32_t ReportWhileAnotherThreadFaults(int32_t code, const char*) {
  std::thread([] { zt::RaiseFatalFault(4, 1, 2); }).detach();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::fprintf(stderr, "reported code %d\n", static_cast<int>(code));
  return 1;
}

TEST(FaultDeathTest, AFaultOnAnotherThreadDuringAReportGetsNoGenericBox) {
  zt::InstallFaultHandler(&ReportWhileAnotherThreadFaults);
  EXPECT_EXIT(zt::RaiseFatalFault(5, 3, 4), ::testing::ExitedWithCode(kFaultExitCode),
              "^reported code 5\n$");
}
#endif

}  // namespace
