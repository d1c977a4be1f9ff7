#include <windows.h>

#include "boundary/fault_platform.h"

namespace zt {

void ShowFaultBox(const char* text, const char* title, uint32_t style) {
  MessageBoxA(nullptr, text, title, style);
}

uint32_t CurrentThreadNumber() { return GetCurrentThreadId(); }

// TerminateProcess rather than ExitProcess: no DLL detach, no static
// destructor, nothing of the plug-in runs after the report.
void EndProcessAfterFault() {
  TerminateProcess(GetCurrentProcess(), 0xFFFFFFFF);
  for (;;) Sleep(INFINITE);  // the process ends before this thread runs on
}

void AwaitEndOfProcess() {
  for (;;) Sleep(INFINITE);
}

}  // namespace zt
