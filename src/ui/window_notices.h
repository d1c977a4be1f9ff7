// What the settings window tells the user, in message boxes shown from the
// window's own message loop. A notice raised while the window handles a
// keystroke waits until that handling has returned: a box inside it would
// keep the typing thread's SendMessage waiting as long as the box is up.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <utility>

namespace zt {

class WindowNotices {
 public:
  // The message that tells the window to show what is queued.
  static constexpr UINT kShowQueued = WM_APP + 1;

  explicit WindowNotices(std::string title) : title_(std::move(title)) {}
  void Attach(HWND window) { window_ = window; }

  // Queues the text and posts the window kShowQueued.
  void Post(std::string text);
  // Shows every queued notice in turn, each box owned by the window, until
  // the queue is empty or the window is gone. A notice queued while a box is
  // up comes after it, not in a box over it.
  void ShowQueued();

 private:
  HWND window_ = nullptr;
  std::string title_;  // the boxes bear the window's title
  std::deque<std::string> queued_;
  bool showing_ = false;
};

}  // namespace zt
