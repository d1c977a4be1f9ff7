#include "window_fixture.h"

#include "support/dialogs.h"

namespace uitest {

void WindowTest::SetUp() {
  ASSERT_TRUE(plugin_.Loaded()) << "LoadLibrary error " << plugin_.LoadError();
}

std::string WindowTest::Send(const char* body) const {
  return enabled_.Send(body).value_or("<null>");
}

void WindowTest::OpenPanel() {
  panel_.reset();
  panel_.emplace(plugin_);
  window_ = panel_->WaitForWindow();
  ASSERT_NE(window_, nullptr);
  box_ = EditBoxOf(window_);
}

BoxCloser::BoxCloser(DWORD panelThread)
    : thread_([this, panelThread] {
        while (!stop_) {
          HWND box = zttest::FindVisibleDialogOfThread(panelThread);
          if (box) {
            ++closed_;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            WaitUntil([box] { return !IsWindow(box) || !IsWindowVisible(box); });
          }
          Sleep(5);
        }
      }) {}

BoxCloser::~BoxCloser() {
  stop_ = true;
  thread_.join();
}

HWND EditBoxOf(HWND window) { return FindWindowExA(window, nullptr, "Edit", nullptr); }

void Type(HWND editBox, const std::wstring& keys) {
  for (wchar_t key : keys) SendMessageW(editBox, WM_CHAR, key, 1);
}

void MoveCaretToEnd(HWND editBox) { SendMessageA(editBox, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF); }

}  // namespace uitest
