// What the fault report needs from the platform: a message box without owner
// and the end of the process.
#pragma once

#include <cstdint>
#include <string>

namespace zt {

void ShowFaultBox(const std::string& text, const std::string& title, uint32_t style);
[[noreturn]] void EndProcessAfterFault();

}  // namespace zt
