/*
 * Runs a plug-in's settings window for a test and answers the message boxes it raises. OpenPanel
 * fills panel_, window_ and box_, which the typing helpers and SettledNotices then work on. A
 * BoxCloser polls the panel thread from a thread of its own, while SettledNotices watches the same
 * panel for dialogs to tell when the closer's count is final.
 */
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

int WindowTest::SettledNotices(const BoxCloser& closer) {
  for (;;) {
    // Posted after the notices: once the panel thread has dispatched it, each
    // of them has been shown, or its box is up, or it waits behind the box.
    if (panel_->CharacterThroughHostWindow(L'.') != L'.') return -1;
    if (!DialogOfThread(panel_->ThreadId())) return closer.Closed();
    // A box that closes can let the next notice up, so the loop sends a fresh character and looks
    // again.
    if (!WaitUntil([this] { return !DialogOfThread(panel_->ThreadId()); })) return -1;
  }
}

namespace {

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

BOOL CALLBACK NoteDialog(HWND window, LPARAM found) {
  char cls[16] = {};
  GetClassNameA(window, cls, sizeof cls);
  // EnumThreadWindows goes on after TRUE and stops at FALSE, so the first window of the dialog
  // class wins.
  if (std::string(cls) != "#32770") return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

HWND DialogOfThread(DWORD thread) {
  HWND found = nullptr;
  EnumThreadWindows(thread, &NoteDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string MessageBoxText(HWND box) { return WindowText(GetDlgItem(box, kMessageBoxTextId)); }

BoxCloser::BoxCloser(DWORD panelThread)
    : thread_([this, panelThread] {
        while (!stop_) {
          HWND box = zttest::FindVisibleDialogOfThread(panelThread);
          if (box) {
            {
              std::lock_guard<std::mutex> lock(textsMutex_);
              texts_.push_back(MessageBoxText(box));
            }
            // Counted before OK is posted, so a box that SettledNotices sees gone is already in
            // the count.
            ++closed_;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            // Waits for the box to go, or the next round could count it twice.
            WaitUntil([box] { return !IsWindow(box) || !IsWindowVisible(box); });
          }
          Sleep(5);
        }
      }) {}

BoxCloser::~BoxCloser() {
  stop_ = true;
  thread_.join();
}

std::vector<std::string> BoxCloser::Texts() const {
  std::lock_guard<std::mutex> lock(textsMutex_);
  return texts_;
}

HWND EditBoxOf(HWND window) { return FindWindowExA(window, nullptr, "Edit", nullptr); }

void Type(HWND editBox, const std::wstring& keys) {
  for (wchar_t key : keys) SendMessageW(editBox, WM_CHAR, key, 1);
}

void MoveCaretToEnd(HWND editBox) { SendMessageA(editBox, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF); }

}  // namespace uitest
