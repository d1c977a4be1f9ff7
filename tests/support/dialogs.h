// Finding a shown dialog (a message box, say) from another thread or process,
// as a user would see it: a visible window of the dialog class.
#pragma once

#include <windows.h>

#include <string>

namespace zttest {

inline bool IsVisibleDialog(HWND window) {
  char cls[64] = {};
  GetClassNameA(window, cls, sizeof cls);
  return std::string(cls) == "#32770" && IsWindowVisible(window);
}

struct DialogSearch {
  DWORD process;  // 0: any, for a thread's own windows
  HWND found;
};

inline BOOL CALLBACK NoteVisibleDialog(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<DialogSearch*>(param);
  if (search->process != 0) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->process) return TRUE;
  }
  if (!IsVisibleDialog(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// The first visible dialog among the thread's top-level windows, or null.
inline HWND FindVisibleDialogOfThread(DWORD thread) {
  DialogSearch search = {0, nullptr};
  EnumThreadWindows(thread, &NoteVisibleDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The first visible dialog among the process's top-level windows, or null.
inline HWND FindVisibleDialogOfProcess(DWORD process) {
  DialogSearch search = {process, nullptr};
  EnumWindows(&NoteVisibleDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace zttest
