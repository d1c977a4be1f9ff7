// What the settings window tells the user: each notice in a small window of
// its own along the settings window, until the user clicks it away. A notice
// never takes the keyboard: it is shown without being activated and a click
// does not activate it either, so every key the user types goes on reaching
// the box (a message box would take the keys typed after it appeared).
// Notices are UTF-16, so one can show a character GBK lacks. They are shown
// from the window's own message loop, after the handling that raised them.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "ui/gdi_font.h"
#include "ui/window_class.h"

namespace zt {

class WindowNotices {
 public:
  // The message that tells the window to show what is queued.
  static constexpr UINT kShowQueued = WM_APP + 1;
  // The class of a notice's window; its window text is the notice.
  static constexpr const wchar_t* kClassName = L"ZtSettingsNotice";

  explicit WindowNotices(HINSTANCE module);
  WindowNotices(const WindowNotices&) = delete;
  WindowNotices& operator=(const WindowNotices&) = delete;

  void Attach(HWND window) { window_ = window; }

  // Queues the text and posts the window kShowQueued.
  void Post(std::wstring text);
  // Shows every queued notice, after those already shown.
  void ShowQueued();
  // Places the shown notices along the window again, as after it moved.
  void Arrange();

 private:
  static LRESULT CALLBACK Procedure(HWND notice, UINT message, WPARAM wParam, LPARAM lParam);
  void Show(const std::wstring& text);
  void Paint(HWND notice);

  HINSTANCE module_;
  WindowClass class_;  // registered while notices may be shown, with the font they use
  GdiFont font_;
  HWND window_ = nullptr;
  std::deque<std::wstring> queued_;
  std::vector<HWND> shown_;  // top to bottom
};

}  // namespace zt
