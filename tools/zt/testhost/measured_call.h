// Calls a function by its address with argument words, as the host calls a
// plug-in's entry points, and measures what a caller cannot see otherwise:
// how many bytes of arguments the callee took off the stack (a standard-call
// function removes all of its own, a C one none) and whether the registers
// a callee must preserve came back as they were. Windows, 32-bit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zt::testkit {

struct MeasuredCall {
  uint32_t value = 0;            // eax
  int32_t removedBytes = 0;      // argument bytes the callee removed
  bool registersKept = false;    // ebx, esi, edi and ebp came back unchanged
  std::string changedRegisters;  // those that did not, as "ebx, edi"
};

// The words are pushed last to first, so words[0] is the first argument.
MeasuredCall CallMeasured(uint32_t address, const std::vector<uint32_t>& words);

}  // namespace zt::testkit
