// Runs a function and tells whether the stack pointer and the registers a
// callee must preserve came back as they were: the check that every host
// function took exactly the argument words it was given. Windows, 32-bit.
#pragma once

#include <cstdint>

#include "zt/testhost/fake_host.h"
#include "zt/testhost/measured_call.h"

namespace zttest {

// A callee-saved register came back changed.
inline constexpr int32_t kRegistersChanged = 0x7FFFFFFF;

// The change of the stack pointer across the call: 0 when balanced.
template <typename F>
int32_t StackDriftOf(F& f) {
  void (*run)(void*) = [](void* context) { (*static_cast<F*>(context))(); };
  zt::testkit::MeasuredCall call = zt::testkit::CallMeasured(
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(run)), {zt::testkit::WordOf(&f)});
  return call.registersKept ? call.removedBytes : kRegistersChanged;
}

}  // namespace zttest
