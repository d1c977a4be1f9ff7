#include "workbench/prompt.h"

#include <windows.h>

#include <deque>
#include <mutex>
#include <thread>

#include "hostcore/crash_guard.h"
#include "hostcore/exit_codes.h"
#include "workbench/commands.h"
#include "workbench/console.h"

namespace workbench {

using namespace zt::hostcore;
namespace {

constexpr UINT kLineMessage = WM_APP + 1;
constexpr UINT kEndMessage = WM_APP + 2;
// Posted with the line's number before a line runs outside the settings
// window: the modal loop of a window that line opens dispatches it, so the
// prompt shows at once.
constexpr UINT kSettingsPromptMessage = WM_APP + 3;
constexpr wchar_t kWindowClass[] = L"ZtWorkbenchPrompt";
// A Windows console, like a terminal's own line editing, passes on at most
// this many bytes of a typed line and drops the rest; the session's line
// editor (tools/workbench/line_editor.py) keeps lines whole.
constexpr std::size_t kTerminalLineLimit = 4095;

struct InputLine {
  std::string gbk;
  std::size_t bytesRead;
  bool whole;  // nothing turned into "?" on the way to GBK
};

// Lines read and not yet run. Shared with the reading thread, which may still
// wait on input when the process ends, so it lives as long as the process.
struct InputQueue {
  std::mutex mutex;
  std::deque<InputLine> lines;
};

InputQueue& Input() {
  static InputQueue* queue = new InputQueue;
  return *queue;
}

struct Prompt {
  Session& session;
  StandIns& host;
  bool interactive;
  bool fromConsole;  // typed at a Windows console, which cuts long lines
  HWND window = nullptr;
  WPARAM linesRun = 0;
  bool inputEnded = false;
  int failures = 0;

  void ShowPrompt() const {
    if (interactive) SayPart(session.InsideSettings() ? "(settings open) > " : "> ");
  }

  void QuitWhenFree() {
    if (!session.InsideSettings()) PostQuitMessage(0);
  }

  void WarnIfCut(const InputLine& line) const {
    if (!fromConsole || line.bytesRead < kTerminalLineLimit) return;
    Say("warning: this line is " + std::to_string(line.bytesRead) +
        " bytes long, and a terminal passes on at most " + std::to_string(kTerminalLineLimit) +
        " bytes of a typed line: it may have been cut. Piped input or a file (/send-file PATH) "
        "keeps long lines whole");
  }

  void OnLine() {
    InputLine line;
    {
      std::lock_guard<std::mutex> lock(Input().mutex);
      if (Input().lines.empty()) return;
      line = std::move(Input().lines.front());
      Input().lines.pop_front();
    }
    WarnIfCut(line);
    if (!line.whole) {
      Say("warning: this line holds characters that GBK lacks, or is not UTF-8: the plug-in "
          "gets ? for them");
    }
    // What a terminal sends for a key that no line editing took.
    if (line.gbk.find('\x1B') != std::string::npos) {
      Say("warning: this line holds an escape character (0x1B, as a terminal sends for cursor "
          "and function keys): the plug-in gets it as it is");
    }
    ++linesRun;
    if (!session.InsideSettings()) PostMessageW(window, kSettingsPromptMessage, linesRun, 0);
    Outcome outcome = RunLine(session, host, line.gbk, true);
    if (outcome == Outcome::Quit) {
      PostQuitMessage(0);
      return;
    }
    if (outcome == Outcome::Failed || outcome == Outcome::Usage) ++failures;
    // The input may have ended while the settings window was open.
    if (inputEnded) {
      QuitWhenFree();
      return;
    }
    ShowPrompt();
  }

  // Only for the line that is running: a later line has shown its own.
  void OnSettingsPrompt(WPARAM line) const {
    if (line == linesRun && session.InsideSettings()) ShowPrompt();
  }

  void OnEnd() {
    inputEnded = true;
    if (interactive) Say("");
    QuitWhenFree();
  }
};

Prompt* current = nullptr;

LRESULT CALLBACK PromptProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (current && message == kLineMessage) {
    current->OnLine();
    return 0;
  }
  if (current && message == kSettingsPromptMessage) {
    current->OnSettingsPrompt(wParam);
    return 0;
  }
  if (current && message == kEndMessage) {
    current->OnEnd();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreatePromptWindow() {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = PromptProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassW(&windowClass);
  return CreateWindowW(kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                       windowClass.hInstance, nullptr);
}

void ShowBanner(Session& session) {
  Say("");
  Say("Type a message to pass it through the plug-in, /settings to open its settings window,");
  Say("/help for all commands, /quit to leave.");
  session.ShowStatus();
}

}  // namespace

int RunPrompt(Session& session, StandIns& host, bool interactive) {
  LineReader reader;
  Prompt prompt{session, host, interactive || reader.FromConsole(), reader.FromConsole()};
  current = &prompt;
  HWND window = CreatePromptWindow();
  prompt.window = window;
  if (!session.Reach(Stage::Started)) ++prompt.failures;
  if (prompt.interactive) {
    ShowBanner(session);
    prompt.ShowPrompt();
  }
  // Detached: at the end the process exits while it may still wait on input;
  // messages it posts after the window is gone are dropped.
  std::thread([reader, window]() mutable {
    NoteHostThread();
    std::string line;
    while (reader.Next(line)) {
      {
        std::lock_guard<std::mutex> lock(Input().mutex);
        Input().lines.push_back({line, reader.LastLineBytes(), reader.LastLineWhole()});
      }
      PostMessageW(window, kLineMessage, 0, 0);
    }
    PostMessageW(window, kEndMessage, 0, 0);
  }).detach();

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  session.Close();
  current = nullptr;
  DestroyWindow(window);
  return prompt.failures > 0 ? kExitFailed : kExitDone;
}

}  // namespace workbench
