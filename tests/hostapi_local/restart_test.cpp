// 框架重启 in a program of its own (restart_child) that lives in a directory
// with a space and %OS% in its name, next to a decoy that an unquoted start
// of the script would run instead. cmd, expanding %OS%, would look for the
// script in a directory that does not exist.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/temp_directory.h"
#include "zt/hostapi/local/restart_script.h"
#include "zt/testhost/plugin_library.h"

namespace {

constexpr char kChild[] = "restart_child.exe";

class RestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programDir_ = outer_.File("zt %OS% dir");
    ASSERT_TRUE(CreateDirectoryA(programDir_.c_str(), nullptr));
    const std::string built = zt::testkit::BesideProgram(kChild);
    ASSERT_TRUE(CopyFileA(built.c_str(), Program().c_str(), FALSE));
    // "<outer>\zt %OS% dir\Restart.bat" unquoted names "<outer>\zt" first.
    ASSERT_TRUE(CopyFileA(built.c_str(), outer_.File("zt.exe").c_str(), FALSE));
  }

  std::string Program() const { return programDir_ + "\\" + kChild; }
  std::string InProgramDir(const std::string& name) const { return programDir_ + "\\" + name; }

  // Runs the program with the arguments and returns its exit code.
  DWORD Run(const std::string& arguments) {
    std::string line = "\"" + Program() + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    EXPECT_TRUE(CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                               programDir_.c_str(), &startup, &started));
    WaitForSingleObject(started.hProcess, 30000);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return code;
  }

  static bool WaitFor(const std::string& path, bool present) {
    for (int i = 0; i < 3000; ++i) {
      if (zttest::PathExists(path) == present) return true;
      Sleep(10);
    }
    return false;
  }

  zttest::TempDirectory outer_;
  std::string programDir_;
};

TEST_F(RestartTest, TheScriptStartsTheProgramByItsShortPathAndDeletesItself) {
  EXPECT_EQ(Run("restart"), 0u);

  const bool restarted = WaitFor(InProgramDir("restarted.txt"), true);
  EXPECT_FALSE(zttest::PathExists(outer_.File("decoy.txt"))) << "the unquoted path ran zt.exe";
  ASSERT_TRUE(restarted) << "the script never started the program";
  EXPECT_TRUE(WaitFor(InProgramDir(zt::kRestartScriptName), false));
  // The restarted program's command line is what line 3 started: the short
  // path, with the % of its 8.3 names intact.
  char shortForm[MAX_PATH] = {};
  GetShortPathNameA(Program().c_str(), shortForm, MAX_PATH);
  EXPECT_NE(std::string(shortForm).find('~'), std::string::npos) << "the path is in its short form";
  std::string line = zttest::GetFile(InProgramDir("restarted.txt"));
  line.erase(line.find_last_not_of(' ') + 1);  // start may add a blank
  EXPECT_EQ(line, "\"" + std::string(shortForm) + "\"");
}

// Another process holds Restart.bat open for reading only: the script cannot
// be written, and what the file holds must not run in its place.
TEST_F(RestartTest, AScriptThatCannotBeWrittenIsNotRunAndTheProgramGoesOn) {
  const std::string script = InProgramDir(zt::kRestartScriptName);
  const std::string held = "@echo held>held_ran.txt\r\n";
  ASSERT_TRUE(zttest::PutFile(script, held));
  HANDLE holder = CreateFileA(script.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Run("restart"), 7u);
  Sleep(1500);
  CloseHandle(holder);
  EXPECT_FALSE(zttest::PathExists(InProgramDir("held_ran.txt")));
  EXPECT_FALSE(zttest::PathExists(InProgramDir("restarted.txt")));
  EXPECT_EQ(zttest::GetFile(script), held);
}

TEST_F(RestartTest, AProgramNotFoundInTheRunDirectoryWritesNothingAndGoesOn) {
  EXPECT_EQ(Run("renamed"), 7u);
  Sleep(500);
  EXPECT_FALSE(zttest::PathExists(InProgramDir(zt::kRestartScriptName)));
  EXPECT_FALSE(zttest::PathExists(InProgramDir("restarted.txt")));
}

}  // namespace
