// Running programs: show modes, waiting, the inherited current directory.
// The started program is show_mode_probe, which reports what it was given.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/temp_directory.h"
#include "zt/services/process.h"
#include "zt/testhost/plugin_library.h"

namespace {

std::string ProbeCommand(const std::string& report, const std::string& event = "") {
  std::string line =
      "\"" + zt::testkit::BesideProgram("show_mode_probe.exe") + "\" \"" + report + "\"";
  if (!event.empty()) line += " " + event;
  return line;
}

std::string CurrentDirectory() {
  char dir[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, dir);
  return dir;
}

struct ShowCase {
  std::optional<int> mode;
  int expected;  // the SW_ value the program receives
};

const ShowCase kShowModes[] = {
    {std::nullopt, SW_SHOWNORMAL},
    {-3, SW_HIDE},
    {0, SW_HIDE},
    {1, SW_HIDE},
    {2, SW_SHOWNORMAL},
    {3, SW_SHOWMINIMIZED},
    {4, SW_SHOWMAXIMIZED},
    {5, SW_SHOWNOACTIVATE},
    {6, SW_SHOWMINNOACTIVE},
    {7, SW_SHOWMINNOACTIVE},
    {1000, SW_SHOWMINNOACTIVE},
};

TEST(RunProgram, PassesTheClampedShowModeAndWaitsForTheEnd) {
  zttest::TempDirectory dir;
  int n = 0;
  for (const ShowCase& c : kShowModes) {
    const std::string report = dir.File("report" + std::to_string(++n) + ".txt");
    ASSERT_TRUE(zt::RunProgram(ProbeCommand(report), true, c.mode));
    // Waiting means the report is there the moment the call returns.
    const std::string got = zttest::GetFile(report);
    EXPECT_EQ(got.substr(0, got.find('\n')), std::to_string(c.expected))
        << "mode " << (c.mode ? std::to_string(*c.mode) : "missing");
  }
}

TEST(RunProgram, TheProgramStartsInTheCurrentDirectory) {
  zttest::TempDirectory dir;
  const std::string before = CurrentDirectory();
  ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));
  const std::string report = dir.File("report.txt");
  const bool started = zt::RunProgram(ProbeCommand(report), true);
  const std::string expected = CurrentDirectory();
  SetCurrentDirectoryA(before.c_str());
  ASSERT_TRUE(started);
  const std::string got = zttest::GetFile(report);
  EXPECT_EQ(got.substr(got.find('\n') + 1), expected);
}

TEST(RunProgram, WithoutWaitReturnsWhileTheProgramStillRuns) {
  zttest::TempDirectory dir;
  const std::string event = "zt-probe-go-" + std::to_string(GetCurrentProcessId());
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, event.c_str());
  ASSERT_NE(go, nullptr);
  const std::string report = dir.File("report.txt");
  // The probe cannot end before the event is set, so a call that waited for
  // its end would not come back here.
  ASSERT_TRUE(zt::RunProgram(ProbeCommand(report, event), false));
  EXPECT_FALSE(zttest::PathExists(report));
  SetEvent(go);
  for (int i = 0; i < 3000 && !zttest::PathExists(report); ++i) Sleep(10);
  EXPECT_EQ(zttest::GetFile(report).substr(0, 1), "1");
  CloseHandle(go);
}

TEST(RunProgram, AMissingProgramFails) {
  EXPECT_FALSE(
      zt::RunProgram("\"" + zt::testkit::BesideProgram("no_such_program.exe") + "\"", true));
  EXPECT_FALSE(zt::RunProgram("", false));
}

}  // namespace
