// The message box as a real window: another thread finds it, looks at it and
// presses a button, as a user would.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <thread>

#include "support/dialogs.h"
#include "support/window_text.h"
#include "zt/services/message_box.h"

namespace {

// Shows real message boxes and checks the returned index, the title, the owner and which windows
// get disabled. The box blocks the thread that shows it, so ShowAndPress starts a helper thread
// that finds the dialog, fills in Seen and posts a button click to end it. The helper is joined
// before ShowAndPress returns, so the tests read Seen without a race. The fixture supplies a
// second window on the test's thread, whose enabled state tells task-modal from system-modal.
struct Seen {
  std::string title;
  HWND owner = nullptr;
  bool watchedEnabled = true;  // our other window, while the box was up
};

// Shows the box on this thread while a helper presses `button` in it.
int ShowAndPress(uint32_t style, int button, HWND watched, Seen& seen,
                 const std::optional<std::string>& title = std::nullopt, HWND owner = nullptr) {
  // Taken outside the lambda, where the same call would give the helper's own id.
  const DWORD self = GetCurrentThreadId();
  std::thread presser([&] {
    HWND box = nullptr;
    // Polls every 10 ms for up to 2000 rounds, about 20 seconds.
    for (int i = 0; i < 2000 && !box; ++i, Sleep(10)) {
      box = zttest::FindVisibleDialogOfThread(self);
    }
    if (!box) return;
    seen.title = zttest::WindowText(box);
    seen.owner = GetWindow(box, GW_OWNER);
    seen.watchedEnabled = IsWindowEnabled(watched) != FALSE;
    // Posted last, because the click closes the box and its title, owner and modal effect could no
    // longer be read.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
  });
  const int result = zt::ShowMessageBox("内容", style, title, owner);
  presser.join();
  return result;
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // STATIC is a system class and needs no registration. With no parent the window is top-level,
    // the kind a task-modal box disables.
    window_ = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                              100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { DestroyWindow(window_); }
  HWND window_ = nullptr;
};

TEST_F(MessageBoxTest, ButtonsMapToIndicesZeroToSix) {
  struct Case {
    uint32_t style;
    int button;
    int index;
  };
  // Each index is the button's Windows id less one: IDOK is 1 and gives 0, IDNO is 7 and gives 6.
  // Each style has to contain the button pressed.
  const Case cases[] = {
      {MB_OK, IDOK, 0},
      {MB_OKCANCEL, IDCANCEL, 1},
      {MB_ABORTRETRYIGNORE, IDABORT, 2},
      {MB_ABORTRETRYIGNORE, IDRETRY, 3},
      {MB_ABORTRETRYIGNORE, IDIGNORE, 4},
      {MB_YESNO, IDYES, 5},
      {MB_YESNOCANCEL, IDNO, 6},
  };
  for (const Case& c : cases) {
    Seen seen;
    EXPECT_EQ(ShowAndPress(c.style, c.button, window_, seen), c.index) << "button " << c.button;
  }
}

TEST_F(MessageBoxTest, DefaultTitleAndTaskModal) {
  Seen seen;
  ASSERT_EQ(ShowAndPress(MB_OK, IDOK, window_, seen), 0);
  EXPECT_EQ(seen.title, "信息：");
  EXPECT_EQ(seen.owner, nullptr);
  EXPECT_FALSE(seen.watchedEnabled);
  EXPECT_TRUE(IsWindowEnabled(window_));
}

TEST_F(MessageBoxTest, SystemModalLeavesTheThreadsWindowsEnabled) {
  Seen seen;
  ASSERT_EQ(ShowAndPress(MB_OK | MB_SYSTEMMODAL, IDOK, window_, seen, std::string("标题")), 0);
  EXPECT_EQ(seen.title, "标题");
  EXPECT_TRUE(seen.watchedEnabled);
}

TEST_F(MessageBoxTest, AGivenOwnerOwnsTheBox) {
  Seen seen;
  // An empty title is a given title and stays empty; only a missing one brings the default.
  ASSERT_EQ(ShowAndPress(MB_OK, IDOK, window_, seen, std::string(""), window_), 0);
  EXPECT_EQ(seen.owner, window_);
  EXPECT_EQ(seen.title, "");
}

}  // namespace
