// One plug-in per test, loaded and enabled by our host with a fresh data
// directory, so every test starts from its own profile file.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "panel_thread.h"
#include "support/held_file.h"
#include "support/window_text.h"
#include "tail_profile.h"
#include "zt/testhost/enabled_plugin.h"

namespace uitest {

using zttest::HeldFile;
using zttest::WindowText;

class NoticeCloser;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // One outgoing message through _OnPluginMessage; "<null>" for a null result.
  std::string Send(const char* body) const;

  // Opens the settings window on a panel thread of its own, closing one this
  // test opened before; call under ASSERT_NO_FATAL_FAILURE.
  void OpenPanel();

  // How many notices the closer has closed once every notice the window was
  // asked to show so far has been shown and closed (the window shows them
  // from its loop, after the keystroke that raised them); -1 when one stays
  // up.
  int SettledNotices(const NoticeCloser& closer);

  DataDirectory data_;
  zt::testkit::EnabledPlugin enabled_{data_.Path(), "ui-test"};
  const zt::testkit::PluginLibrary& plugin_ = enabled_.Plugin();
  // Set by OpenPanel; declared last so the panel closes before the plug-in goes.
  std::optional<PanelThread> panel_;
  HWND window_ = nullptr;
  HWND box_ = nullptr;
};

// Clicks away every notice the panel thread shows while it lives, as a user
// would, and counts them and notes their texts.
class NoticeCloser {
 public:
  explicit NoticeCloser(DWORD panelThread);
  ~NoticeCloser();
  NoticeCloser(const NoticeCloser&) = delete;
  NoticeCloser& operator=(const NoticeCloser&) = delete;
  int Closed() const { return closed_; }
  std::vector<std::wstring> Texts() const;

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> closed_{0};
  mutable std::mutex textsMutex_;
  std::vector<std::wstring> texts_;
  std::thread thread_;
};

// The window's edit box, the one child of class Edit.
HWND EditBoxOf(HWND window);
// A notice window of the thread, shown yet or not, or null; with `visible`
// only one that is shown.
HWND NoticeOfThread(DWORD thread, bool visible = false);
// The text a notice shows.
std::wstring NoticeText(HWND notice);
// The one notice among `texts` that names `part`, empty when none or more
// than one does: notices shown at once are closed in any order.
std::wstring NoticeNaming(const std::vector<std::wstring>& texts, const std::wstring& part);
// The text a message box shows.
std::string MessageBoxText(HWND box);
// A GBK text as UTF-16, to look for it in a notice.
std::wstring Wide(const std::string& gbk);
// Types the text into the box as keystrokes would arrive: one character
// message each, CR for the Enter key.
void Type(HWND editBox, const std::wstring& keys);
void MoveCaretToEnd(HWND editBox);

}  // namespace uitest
