#include "ui/window_notices.h"

#include "zt/services/message_box.h"

namespace zt {

void WindowNotices::Post(std::string text) {
  queued_.push_back(std::move(text));
  PostMessageA(window_, kShowQueued, 0, 0);
}

void WindowNotices::ShowQueued() {
  if (showing_) return;
  showing_ = true;
  while (!queued_.empty() && IsWindow(window_)) {
    const std::string text = std::move(queued_.front());
    queued_.pop_front();
    ShowMessageBox(text, MB_OK | MB_ICONWARNING, title_, window_);
  }
  showing_ = false;
}

}  // namespace zt
