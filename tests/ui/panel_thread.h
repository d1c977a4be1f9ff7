// _ControlPanel called the way the host calls it: on a thread of its own that
// also owns a window of the host's, whose messages the settings window's loop
// has to keep dispatching.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "zt/testhost/plugin_library.h"

namespace uitest {

// Polls until the condition holds; false when it still fails after a
// patience only a hang runs out of.
bool WaitUntil(const std::function<bool()>& condition);

// Title of the settings window.
extern const char* const kWindowTitle;

// Top-level windows of this process bearing the settings window's title.
int CountSettingsWindows();
// The window with that title on the given thread, or null.
HWND SettingsWindowOnThread(DWORD threadId);

class PanelThread {
 public:
  // Starts the thread; it calls _ControlPanel once and blocks in it.
  explicit PanelThread(const zt::testkit::PluginLibrary& plugin);
  // Closes the window if it is still open, as the user does (letting a change
  // not saved go when asked), and joins the thread.
  ~PanelThread();
  PanelThread(const PanelThread&) = delete;
  PanelThread& operator=(const PanelThread&) = delete;

  // The settings window once it is up, or null when none came up in time.
  HWND WaitForWindow();
  DWORD ThreadId() const { return threadId_; }

  // Waits for _ControlPanel to return; false when it did not return in time.
  bool WaitForReturn();
  int32_t Result() const { return result_; }
  // Whether a quit message was waiting on the thread after the call returned,
  // and its exit code.
  bool QuitPending() const { return quitPending_; }
  WPARAM QuitCode() const { return quitCode_; }

  // Calls _ControlPanel again from inside the first call, on the same thread,
  // by a message posted to the host's window; its result, or -2 when the
  // message was not handled in time.
  int32_t CallAgainFromHostWindow();
  // Posts a character to the host's window, a Unicode window, and returns
  // the character its procedure got, or 0 when none arrived in time.
  wchar_t CharacterThroughHostWindow(wchar_t character);

 private:
  static LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Run();

  const zt::testkit::PluginLibrary& plugin_;
  std::promise<HWND> hostWindowReady_;
  HWND hostWindow_ = nullptr;
  std::promise<void> returned_;
  std::future<void> returnedFuture_ = returned_.get_future();
  std::atomic<int32_t> reentrantResult_{-2};
  std::atomic<bool> reentrantDone_{false};
  std::atomic<wchar_t> receivedCharacter_{0};
  int32_t result_ = -1;
  bool quitPending_ = false;
  WPARAM quitCode_ = 0;
  DWORD threadId_ = 0;
  std::thread thread_;
};

}  // namespace uitest
