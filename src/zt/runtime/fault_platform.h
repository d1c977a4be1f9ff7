// What the fault report needs from the platform: a message box without owner,
// the calling thread's number (which also keys the per-thread text slots) and
// the end of the process.
#pragma once

#include <cstdint>

namespace zt {

// Takes plain pointers so that a report can be shown when nothing more can be
// allocated.
void ShowFaultBox(const char* text, const char* title, uint32_t style);
// Never 0, and no two live threads share one.
uint32_t CurrentThreadNumber();
[[noreturn]] void EndProcessAfterFault();
// For a thread that faults while another one's report runs: that report
// ends the process.
[[noreturn]] void AwaitEndOfProcess();

}  // namespace zt
