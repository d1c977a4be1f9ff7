// The process has at most one settings window. A second opening while it is
// up (re-entered from the host's windows on the same thread, whose messages
// the window's loop keeps dispatching, or from another thread) must not make
// a second one.
#pragma once

#include <windows.h>

namespace zt {

// The claim of the one window, held by the call that opens it; released when
// that call ends.
class SettingsWindowClaim {
 public:
  SettingsWindowClaim();
  ~SettingsWindowClaim();
  SettingsWindowClaim(const SettingsWindowClaim&) = delete;
  SettingsWindowClaim& operator=(const SettingsWindowClaim&) = delete;

  // False when another call holds the window already.
  bool Claimed() const { return claimed_; }
  // Makes the window known to later openings once it exists.
  void Publish(HWND window);

 private:
  bool claimed_;
};

// Restores the open window when it is minimised, otherwise activates it.
// Does nothing while the window is still being made.
void BringSettingsWindowForward();

}  // namespace zt
