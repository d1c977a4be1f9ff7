/*
 * Opens the settings window for a test, types into it and gathers the notices it brings up.
 * Keystrokes are sent from the test thread while a NoticeCloser on its own thread records, counts
 * and clicks away the visible notices. SettledNotices brings the two together: it lets the panel
 * thread catch up and waits until no notice is left before it reads the count.
 */
#include "window_fixture.h"

#include "ui/window_notices.h"

namespace uitest {

void WindowTest::SetUp() {
  ASSERT_TRUE(plugin_.Loaded()) << "LoadLibrary error " << plugin_.LoadError();
}

std::string WindowTest::Send(const char* body) const {
  return enabled_.Send(body).value_or("<null>");
}

// The earlier panel is closed and its thread joined first, because a call made while a window is
// open only brings that one forward.
void WindowTest::OpenPanel() {
  panel_.reset();
  panel_.emplace(plugin_);
  window_ = panel_->WaitForWindow();
  ASSERT_NE(window_, nullptr);
  box_ = EditBoxOf(window_);
}

int WindowTest::SettledNotices(const NoticeCloser& closer) {
  for (;;) {
    // Posted after the notices: once the panel thread has dispatched it, each
    // of them has been shown.
    if (panel_->CharacterThroughHostWindow(L'.') != L'.') return -1;
    if (!NoticeOfThread(panel_->ThreadId())) return closer.Closed();
    // Goes round again afterwards, since another notice may have come up meanwhile; a timeout
    // gives -1, which no count can equal.
    if (!WaitUntil([this] { return !NoticeOfThread(panel_->ThreadId()); })) return -1;
  }
}

namespace {

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

struct NoticeSearch {
  bool visible;
  HWND found;
};

BOOL CALLBACK NoteNotice(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<NoticeSearch*>(param);
  wchar_t cls[64] = {};
  GetClassNameW(window, cls, 64);
  if (std::wstring(cls) != zt::WindowNotices::kClassName) return TRUE;
  if (search->visible && !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

HWND NoticeOfThread(DWORD thread, bool visible) {
  NoticeSearch search{visible, nullptr};
  EnumThreadWindows(thread, &NoteNotice, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring NoticeText(HWND notice) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(notice)) + 1, L'\0');
  const int got = GetWindowTextW(notice, text.data(), static_cast<int>(text.size()));
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

// Two notices naming the part give an empty string just as none does, so a search in the result
// fails for both.
std::wstring NoticeNaming(const std::vector<std::wstring>& texts, const std::wstring& part) {
  std::wstring found;
  int naming = 0;
  for (const std::wstring& text : texts) {
    if (text.find(part) == std::wstring::npos) continue;
    found = text;
    ++naming;
  }
  return naming == 1 ? found : std::wstring();
}

std::string MessageBoxText(HWND box) { return WindowText(GetDlgItem(box, kMessageBoxTextId)); }

std::wstring Wide(const std::string& gbk) {
  const int n = MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), wide.data(), n);
  return wide;
}

NoticeCloser::NoticeCloser(DWORD panelThread)
    : thread_([this, panelThread] {
        while (!stop_) {
          HWND notice = NoticeOfThread(panelThread, true);
          if (notice) {
            {
              std::lock_guard<std::mutex> lock(textsMutex_);
              texts_.push_back(NoticeText(notice));
            }
            // Recorded and counted before the click, so once the notice is gone both the texts and
            // the count include it.
            ++closed_;
            PostMessageW(notice, WM_LBUTTONUP, 0, 0);
            // Without this wait the next pass could find the same notice and count it twice.
            WaitUntil([notice] { return !IsWindow(notice); });
          }
          Sleep(5);
        }
      }) {}

NoticeCloser::~NoticeCloser() {
  stop_ = true;
  thread_.join();
}

std::vector<std::wstring> NoticeCloser::Texts() const {
  std::lock_guard<std::mutex> lock(textsMutex_);
  return texts_;
}

HWND EditBoxOf(HWND window) { return FindWindowExA(window, nullptr, "Edit", nullptr); }

void Type(HWND editBox, const std::wstring& keys) {
  // Sent, not posted, so each key has been handled on return and the file can be checked at once.
  for (wchar_t key : keys) SendMessageW(editBox, WM_CHAR, key, 1);
}

void MoveCaretToEnd(HWND editBox) { SendMessageA(editBox, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF); }

}  // namespace uitest
