// _ControlPanel's modal life: one window at most, the call returns only when
// the window is gone, and every opening starts from the store.
#include "support/dialogs.h"
#include "window_fixture.h"

namespace uitest {
namespace {

using LifecycleTest = WindowTest;

TEST_F(LifecycleTest, WindowLivesOnTheCallingThreadWhichKeepsServingTheHostsWindows) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_EQ(GetWindowThreadProcessId(window_, nullptr), panel_->ThreadId());
  // A message posted to the host's window on that thread is dispatched by the
  // window's loop; here its handler opens the settings again, re-entering.
  EXPECT_EQ(panel_->CallAgainFromHostWindow(), 0);
  EXPECT_EQ(CountSettingsWindows(), 1);
  EXPECT_TRUE(IsWindow(window_));
  // ... and its characters arrive whole, also those GBK has no code for.
  EXPECT_EQ(panel_->CharacterThroughHostWindow(L'\x0E01'), L'\x0E01');
  EXPECT_EQ(panel_->CharacterThroughHostWindow(L'尾'), L'尾');
}

TEST_F(LifecycleTest, SecondCallRestoresAMinimisedWindowAndReturnsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());

  ShowWindow(window_, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window_));
  EXPECT_EQ(panel_->CallAgainFromHostWindow(), 0);
  EXPECT_FALSE(IsIconic(window_));

  ShowWindow(window_, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window_));
  EXPECT_EQ(plugin_.ControlPanel(), 0) << "from another thread";
  EXPECT_FALSE(IsIconic(window_));
  EXPECT_EQ(CountSettingsWindows(), 1);
}

TEST_F(LifecycleTest, SecondCallActivatesTheOpenWindow) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());

  HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                               100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetForegroundWindow(other);
  ASSERT_EQ(GetForegroundWindow(), other);
  EXPECT_EQ(plugin_.ControlPanel(), 0);
  // Activation across threads completes on the window's own thread.
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }));
  EXPECT_EQ(CountSettingsWindows(), 1);
  DestroyWindow(other);
}

struct CloseWay {
  const char* name;
  UINT message;
  WPARAM wParam;
};

TEST_F(LifecycleTest, ClosingEndsTheCallAndReopeningShowsWhatWasStored) {
  const CloseWay ways[] = {{"WM_CLOSE", WM_CLOSE, 0}, {"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE}};
  std::wstring typed;
  std::string expected;
  for (const CloseWay& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    EXPECT_EQ(WindowText(box_), expected) << "shows what an earlier opening stored";
    MoveCaretToEnd(box_);
    Type(box_, L"尾");
    expected += "尾";

    PostMessageA(window_, way.message, way.wParam, 0);
    ASSERT_TRUE(panel_->WaitForReturn());
    EXPECT_EQ(panel_->Result(), 0);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_FALSE(panel_->QuitPending());
    EXPECT_EQ(CountSettingsWindows(), 0);
  }
  EXPECT_EQ(Send("你好"), "你好\r\n" + expected);
}

TEST_F(LifecycleTest, QuitMessageEndsTheCallClosesTheWindowAndIsPostedAgain) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  PostThreadMessageA(panel_->ThreadId(), WM_QUIT, 7, 0);
  ASSERT_TRUE(panel_->WaitForReturn());
  EXPECT_EQ(panel_->Result(), 0);
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_TRUE(panel_->QuitPending()) << "the host's own loop must still see the quit";
  EXPECT_EQ(panel_->QuitCode(), 7u);

  PanelThread again(plugin_);
  EXPECT_NE(again.WaitForWindow(), nullptr) << "a later call opens a new window";
}

// The box of the user's close, once it is up.
HWND ClosingBox(DWORD thread) {
  HWND box = nullptr;
  WaitUntil([&] { return (box = zttest::FindVisibleDialogOfThread(thread)) != nullptr; });
  return box;
}

struct Unkept {
  const char* name;
  bool readOnly;  // else another program holds the file
  const char* cause;
};

// A change the store did not take, still not kept by the try at closing,
// is told as the user closes: Cancel goes back to the text, OK lets it go.
// A quit closes the window without a box, which would hold the host's exit.
TEST_F(LifecycleTest, AChangeStillNotKeptIsToldAtTheUsersCloseAndNeverAtAQuit) {
  const Unkept cases[] = {{"read-only", true, "只读"}, {"held", false, "其他程序"}};
  for (const Unkept& c : cases) {
    SCOPED_TRACE(c.name);
    data_.WriteStoredValue("尾");
    const std::string before = data_.FileBytes();
    const std::string path = data_.ProfilePath();
    std::optional<HeldFile> held;
    if (c.readOnly) {
      ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    } else {
      held.emplace(path);
    }
    for (bool quit : {false, true}) {
      SCOPED_TRACE(quit ? "quit" : "the user's close");
      ASSERT_NO_FATAL_FAILURE(OpenPanel());
      {
        NoticeCloser closer(panel_->ThreadId());
        MoveCaretToEnd(box_);
        Type(box_, L"巴");
        EXPECT_EQ(SettledNotices(closer), 1);
      }
      if (quit) {
        PostThreadMessageA(panel_->ThreadId(), WM_QUIT, 0, 0);
        EXPECT_TRUE(panel_->WaitForReturn());
        continue;
      }
      PostMessageA(window_, WM_CLOSE, 0, 0);
      HWND box = ClosingBox(panel_->ThreadId());
      ASSERT_NE(box, nullptr);
      EXPECT_NE(MessageBoxText(box).find(c.cause), std::string::npos) << MessageBoxText(box);
      PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
      EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
      EXPECT_TRUE(IsWindow(window_)) << "Cancel keeps the window";
      EXPECT_EQ(WindowText(box_), "尾巴");

      PostMessageA(window_, WM_CLOSE, 0, 0);
      box = ClosingBox(panel_->ThreadId());
      ASSERT_NE(box, nullptr);
      PostMessageA(box, WM_COMMAND, IDOK, 0);
      EXPECT_TRUE(panel_->WaitForReturn());
    }
    held.reset();
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data_.FileBytes(), before);
  }
}

}  // namespace
}  // namespace uitest
