// Calls a plug-in entry point by its address, as the host does, and measures
// how many bytes of arguments the callee took off the stack: a standard-call
// function removes all of its own, and one that does not would leave the
// host's stack unbalanced.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace workbench {

struct MeasuredResult {
  uint32_t value;       // eax
  int32_t removedBytes; // argument bytes the callee removed
};

MeasuredResult CallMeasured(uint32_t address, std::initializer_list<uint32_t> args);

}  // namespace workbench
