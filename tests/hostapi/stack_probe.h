// Runs a function and tells whether the stack pointer and the registers a
// callee must preserve came back as they were: the check that every host
// function took exactly the argument words it was given. Windows, 32-bit.
#pragma once

#include <cstdint>

#include "testhost/fake_host.h"
#include "testhost/measured_call.h"

namespace zttest {

// A callee-saved register came back changed.
inline constexpr int32_t kRegistersChanged = 0x7FFFFFFF;

// The change of the stack pointer across the call: 0 when balanced.
template <typename F>
int32_t StackDriftOf(F& f) {
  void (*run)(void*) = [](void* context) { (*static_cast<F*>(context))(); };
  zthost::MeasuredCall call = zthost::CallMeasured(
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(run)), {zthost::WordOf(&f)});
  return call.registersKept ? call.removedBytes : kRegistersChanged;
}

}  // namespace zttest
