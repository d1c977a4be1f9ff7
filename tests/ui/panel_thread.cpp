/*
 * Runs the plugin's modal call on a second thread and lets the test thread steer it from outside.
 * The constructor starts that thread and waits for its message-only window; Run then blocks in
 * ControlPanel, whose message loop dispatches what the test thread posts to that window. Replies
 * come back through atomics the test thread polls. The call's result and the quit state are plain
 * fields, written before returned_ is set, so they may be read only after WaitForReturn gave true.
 */
#include "panel_thread.h"

#include <chrono>
#include <string>

#include "plugin/maker.h"
#include "support/dialogs.h"
#include "support/window_text.h"

namespace uitest {

const char* const kWindowTitle = zt::kPluginName;

namespace {

// Long enough for a slow machine; only a hang runs into it.
constexpr auto kPatience = std::chrono::seconds(20);
constexpr UINT kCallAgain = WM_APP + 1;
constexpr const wchar_t* kHostClass = L"ZtUiTestHostWindow";

bool IsSettingsWindow(HWND window) { return zttest::WindowText(window) == kWindowTitle; }

BOOL CALLBACK CountOurs(HWND window, LPARAM count) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // EnumWindows also walks the windows of other processes, so a window with this title elsewhere
  // must not count.
  if (process == GetCurrentProcessId() && IsSettingsWindow(window)) {
    ++*reinterpret_cast<int*>(count);
  }
  return TRUE;
}

BOOL CALLBACK FindOnThread(HWND window, LPARAM found) {
  if (!IsSettingsWindow(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void RegisterHostClass(WNDPROC procedure) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kHostClass;
  RegisterClassW(&wc);  // fails harmlessly when an earlier test registered it
}

}  // namespace

HWND SettingsWindowOnThread(DWORD threadId) {
  HWND found = nullptr;
  EnumThreadWindows(threadId, &FindOnThread, reinterpret_cast<LPARAM>(&found));
  return found;
}

bool WaitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Sleep(10);
  }
  return true;
}

int CountSettingsWindows() {
  int count = 0;
  EnumWindows(&CountOurs, reinterpret_cast<LPARAM>(&count));
  return count;
}

PanelThread::PanelThread(const zt::testkit::PluginLibrary& plugin) : plugin_(plugin) {
  auto hostReady = hostWindowReady_.get_future();
  thread_ = std::thread([this] { Run(); });
  // Once this returns, threadId_ can be read too, since Run writes it before it sets the promise.
  hostWindow_ = hostReady.get();
}

PanelThread::~PanelThread() {
  if (HWND window = SettingsWindowOnThread(threadId_)) PostMessageA(window, WM_CLOSE, 0, 0);
  // A change a test left unsaved is asked about at closing: the answer lets
  // the window go.
  while (returnedFuture_.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    if (HWND box = zttest::FindVisibleDialogOfThread(threadId_)) {
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
  }
  thread_.join();
}

void PanelThread::Run() {
  threadId_ = GetCurrentThreadId();
  RegisterHostClass(&HostProcedure);
  HWND host = CreateWindowExW(0, kHostClass, L"host", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  // Set before the handle is handed out, so no posted message finds the pointer null; those sent
  // during creation reach only DefWindowProcW, which needs none.
  SetWindowLongPtrW(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  hostWindowReady_.set_value(host);

  result_ = plugin_.ControlPanel();
  MSG msg;
  // Takes the quit off the queue without waiting: one posted with code 7 gives quitCode_ 7, an
  // empty queue leaves it 0.
  quitPending_ = PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
  if (quitPending_) quitCode_ = msg.wParam;
  DestroyWindow(host);
  returned_.set_value();
}

LRESULT CALLBACK PanelThread::HostProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  auto* self = reinterpret_cast<PanelThread*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == kCallAgain) {
    self->reentrantResult_ = self->plugin_.ControlPanel();
    // Raised after the result is stored, so a waiter that sees it reads this call's result.
    self->reentrantDone_ = true;
    return 0;
  }
  if (message == WM_CHAR) {
    self->receivedCharacter_ = static_cast<wchar_t>(wParam);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND PanelThread::WaitForWindow() {
  HWND window = nullptr;
  WaitUntil([&] { return (window = SettingsWindowOnThread(threadId_)) != nullptr; });
  return window;
}

bool PanelThread::WaitForReturn() {
  return returnedFuture_.wait_for(kPatience) == std::future_status::ready;
}

int32_t PanelThread::CallAgainFromHostWindow() {
  // Lowered before posting, or the flag of an earlier call would end the wait at once.
  reentrantDone_ = false;
  PostMessageA(hostWindow_, kCallAgain, 0, 0);
  return WaitUntil([this] { return reentrantDone_.load(); }) ? reentrantResult_.load() : -2;
}

wchar_t PanelThread::CharacterThroughHostWindow(wchar_t character) {
  // Zero stands for nothing received yet, so the character passed must not be zero.
  receivedCharacter_ = 0;
  PostMessageW(hostWindow_, WM_CHAR, character, 1);
  WaitUntil([this] { return receivedCharacter_.load() != 0; });
  return receivedCharacter_;
}

}  // namespace uitest
