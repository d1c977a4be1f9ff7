// What the fault report needs from the platform: a message box without owner
// and the end of the process.
#pragma once

#include <cstdint>

namespace zt {

// Takes plain pointers so that a report can be shown when nothing more can be
// allocated.
void ShowFaultBox(const char* text, const char* title, uint32_t style);
[[noreturn]] void EndProcessAfterFault();

}  // namespace zt
