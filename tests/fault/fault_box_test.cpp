// The real error boxes of a faulting plug-in, read from their windows: a host
// program of ours makes the DLL fail an allocation, the test finds the box by
// its process, reads title and text, presses OK and checks the exit code.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/dialogs.h"
#include "support/window_text.h"
#include "zt/testhost/plugin_library.h"

namespace {

struct Box {
  HWND window = nullptr;
  std::string title;
  std::string text;
  bool hasOk = false;
  bool hasCancel = false;
};

// The faulting host in a child process; ended by the destructor if it still
// runs.
class FaultingHost {
 public:
  explicit FaultingHost(const std::string& mode) {
    std::string command = "\"" + zt::testkit::BesideProgram("faulting_host.exe") + "\" " + mode;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    started_ = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process_) != 0;
  }
  ~FaultingHost() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 1);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  FaultingHost(const FaultingHost&) = delete;
  FaultingHost& operator=(const FaultingHost&) = delete;

  bool Started() const { return started_; }

  // The first visible dialog of the child, or nothing once it has ended or
  // the time is up.
  std::optional<Box> WaitForBox(DWORD timeoutMs) const {
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
      if (HWND window = zttest::FindVisibleDialogOfProcess(process_.dwProcessId)) {
        return ReadBox(window);
      }
      if (WaitForSingleObject(process_.hProcess, 100) == WAIT_OBJECT_0) return std::nullopt;
    }
    return std::nullopt;
  }

  // The exit code, or STILL_ACTIVE when it has not ended in time.
  DWORD WaitForExit(DWORD timeoutMs) const {
    WaitForSingleObject(process_.hProcess, timeoutMs);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  static Box ReadBox(HWND window) {
    Box box;
    box.window = window;
    box.title = zttest::WindowText(window);
    box.text = zttest::WindowText(GetDlgItem(window, 0xFFFF));  // a message box's text control
    box.hasOk = GetDlgItem(window, IDOK) != nullptr;
    box.hasCancel = GetDlgItem(window, IDCANCEL) != nullptr;
    return box;
  }

  PROCESS_INFORMATION process_ = {};
  bool started_ = false;
};

// "分配 N 字节内存失败!" for a size of at least `minimumBytes`.
void ExpectAllocationMessage(const std::string& message, unsigned long long minimumBytes) {
  const std::string head = "分配 ";
  const std::string tail = " 字节内存失败!\r\n101, 0\r\n";
  ASSERT_EQ(message.substr(0, head.size()), head) << message;
  ASSERT_GT(message.size(), head.size() + tail.size()) << message;
  ASSERT_EQ(message.substr(message.size() - tail.size()), tail) << message;
  const std::string digits =
      message.substr(head.size(), message.size() - head.size() - tail.size());
  ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
  EXPECT_GE(std::stoull(digits), minimumBytes);
}

void CloseAndExpectExitMinusOne(const FaultingHost& host, const Box& box) {
  PostMessageA(box.window, WM_COMMAND, IDOK, 0);
  const DWORD code = host.WaitForExit(20000);
  EXPECT_EQ(code, 0xFFFFFFFFu) << "a second box, or no end of the process";
}

// One faulting run: the box the host in `mode` shows, its title, the head
// before the allocation message, its buttons, and the end after OK.
void ExpectFaultBox(const char* mode, const std::string& title, const std::string& head,
                    unsigned long long minimumBytes = 96ull << 20) {
  FaultingHost host(mode);
  ASSERT_TRUE(host.Started());
  std::optional<Box> box = host.WaitForBox(30000);
  ASSERT_TRUE(box) << "no box; host exit code " << host.WaitForExit(0);
  EXPECT_EQ(box->title, title);
  ASSERT_EQ(box->text.substr(0, head.size()), head) << box->text;
  ExpectAllocationMessage(box->text.substr(head.size()), minimumBytes);
  EXPECT_TRUE(box->hasOk);
  EXPECT_FALSE(box->hasCancel);
  CloseAndExpectExitMinusOne(host, *box);
}

TEST(FaultBox, BeforeInitializeTheGenericBoxShowsThenTheProcessEnds) {
  ExpectFaultBox("before", "错误", "错误代码：0\r\n错误信息：\r\n");
}

TEST(FaultBox, AfterInitializeThePluginsBoxNamesItAndIsTheOnlyOne) {
  ExpectFaultBox("after", "插件运行出错：" ZT_PLUGIN_NAME,
                 "插件[" ZT_PLUGIN_NAME
                 "]运行时发生易类型错误\r\n\r\n错误代码：0\r\n错误信息：\r\n");
}

// Not one byte more can be allocated: the report still names the plug-in and
// gives the code and the size.
TEST(FaultBox, WithEveryAllocationFailingThePluginsBoxStillShowsWhole) {
  ExpectFaultBox(
      "exhausted", "插件运行出错：" ZT_PLUGIN_NAME,
      "插件[" ZT_PLUGIN_NAME "]运行时发生易类型错误\r\n\r\n错误代码：0\r\n错误信息：\r\n", 1);
}

}  // namespace
