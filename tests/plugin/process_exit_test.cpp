// The end of the plug-in's life, in a host process of its own: FreeLibrary
// gives back what the plug-in held, and ExitProcess with the plug-in loaded
// frees nothing, so it cannot wait on a heap that a killed thread locked.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "exit_host.h"
#include "zt/testhost/plugin_library.h"

namespace {

// Only a hang guard: both runs end in well under a second.
constexpr DWORD kHangGuardMs = 30000;

struct Ended {
  DWORD code;
  std::string output;
};

// Runs exit_host with `mode`; nothing when it has not ended within the guard
// (it is then killed).
std::optional<Ended> RunExitHost(const std::string& mode) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return std::nullopt;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  std::string command = "\"" + zt::testkit::BesideProgram("exit_host.exe") + "\" " + mode;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process = {};
  const bool started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process) != 0;
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    return std::nullopt;
  }
  std::optional<Ended> ended;
  if (WaitForSingleObject(process.hProcess, kHangGuardMs) == WAIT_OBJECT_0) {
    ended = Ended{0, ""};
    GetExitCodeProcess(process.hProcess, &ended->code);
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      ended->output.append(buffer, got);
    }
  } else {
    TerminateProcess(process.hProcess, 1);
  }
  CloseHandle(readEnd);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended;
}

TEST(ProcessExit, FreeLibraryGivesBackWhatThePluginHeld) {
  const std::optional<Ended> ended = RunExitHost("unload");
  ASSERT_TRUE(ended) << "exit_host did not end";
  ASSERT_EQ(ended->code, 0u) << ended->output;
  unsigned long long held = 0;
  long long left = 0;
  ASSERT_EQ(std::sscanf(ended->output.c_str(), "held %llu left %lld", &held, &left), 2)
      << ended->output;
  EXPECT_GE(held, exithost::kTableBytes) << "the client's copy of the table";
  // What the loader keeps per load: a few hundred bytes.
  EXPECT_LT(left, 4096) << "held " << held;
}

TEST(ProcessExit, ExitProcessWithThePluginLoadedFreesNothingAndEnds) {
  const std::optional<Ended> ended = RunExitHost("exit");
  ASSERT_TRUE(ended) << "the end of the process waited on a free";
  EXPECT_EQ(ended->code, exithost::kExitCode) << ended->output;
}

}  // namespace
