#include <windows.h>

#include "zt/runtime/fault_platform.h"

namespace zt {

void ShowFaultBox(const char* text, const char* title, uint32_t style) {
  MessageBoxA(nullptr, text, title, style);
}

uint32_t CurrentThreadNumber() { return GetCurrentThreadId(); }

// TerminateProcess rather than ExitProcess: no DLL detach, no static
// destructor, nothing of the plug-in runs after the report. Should it fail,
// ExitProcess still ends the process; its detach then frees nothing.
void EndProcessAfterFault() {
  TerminateProcess(GetCurrentProcess(), 0xFFFFFFFF);
  ExitProcess(0xFFFFFFFF);
}

void AwaitEndOfProcess() {
  for (;;) Sleep(INFINITE);
}

}  // namespace zt
