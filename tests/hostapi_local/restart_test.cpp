// 框架重启 in a program of its own (restart_child) that lives in a directory
// with a space in its name, next to a decoy that an unquoted start of the
// script would run instead.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/temp_directory.h"
#include "testhost/plugin_library.h"

namespace {

constexpr char kChild[] = "restart_child.exe";

class RestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programDir_ = outer_.File("zt dir");
    ASSERT_TRUE(CreateDirectoryA(programDir_.c_str(), nullptr));
    const std::string built = zthost::ProgramDirectory() + kChild;
    ASSERT_TRUE(CopyFileA(built.c_str(), Program().c_str(), FALSE));
    // "<outer>\zt dir\Restart.bat" unquoted names "<outer>\zt" first.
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

  std::string ExpectedScript() const {
    char shortForm[MAX_PATH] = {};
    GetShortPathNameA(Program().c_str(), shortForm, MAX_PATH);
    return std::string("@echo off \r\n@ping 127.0.0.1 -n 2 >nul\r\nstart \"\" \"") + shortForm +
           "\"\r\ndel Restart.bat";
  }

  zttest::TempDirectory outer_;
  std::string programDir_;
};

TEST_F(RestartTest, WritesTheScriptStartsItByItsQuotedPathAndEndsWithCodeZero) {
  zttest::TempDirectory elsewhere;
  EXPECT_EQ(Run("restart-from \"" + elsewhere.Path() + "\""), 0u);

  const bool restarted = WaitFor(InProgramDir("restarted.txt"), true);
  EXPECT_FALSE(zttest::PathExists(outer_.File("decoy.txt"))) << "the unquoted path ran zt.exe";
  ASSERT_TRUE(restarted) << "the script never started the program";
  // Started from elsewhere, the script's del missed it: it can be read whole.
  EXPECT_EQ(zttest::GetFile(InProgramDir("Restart.bat")), ExpectedScript());
  EXPECT_NE(ExpectedScript().find("~"), std::string::npos) << "the path is in its short form";
}

TEST_F(RestartTest, TheScriptDeletesItselfFromTheDirectoryItInherits) {
  EXPECT_EQ(Run("restart"), 0u);

  const bool restarted = WaitFor(InProgramDir("restarted.txt"), true);
  EXPECT_FALSE(zttest::PathExists(outer_.File("decoy.txt"))) << "the unquoted path ran zt.exe";
  ASSERT_TRUE(restarted);
  EXPECT_TRUE(WaitFor(InProgramDir("Restart.bat"), false));
}

TEST_F(RestartTest, AProgramNotFoundInTheRunDirectoryWritesNothingAndGoesOn) {
  EXPECT_EQ(Run("renamed"), 7u);
  Sleep(500);
  EXPECT_FALSE(zttest::PathExists(InProgramDir("Restart.bat")));
  EXPECT_FALSE(zttest::PathExists(InProgramDir("restarted.txt")));
}

}  // namespace
