#include <windows.h>

#include "boundary/fault_platform.h"

namespace zt {

void ShowFaultBox(const std::string& text, const std::string& title, uint32_t style) {
  MessageBoxA(nullptr, text.c_str(), title.c_str(), style);
}

void EndProcessAfterFault() { ExitProcess(0xFFFFFFFF); }

}  // namespace zt
