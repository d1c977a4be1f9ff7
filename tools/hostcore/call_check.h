// What the host requires of every call of an entry point: ebx, esi, edi and
// ebp back as they were, and the arguments taken off the stack (standard
// call). Windows, 32-bit.
#pragma once

#include <cstdint>
#include <string>

#include "zt/testhost/measured_call.h"

namespace zt::hostcore {

// What was wrong with the call, "" when nothing.
std::string CallFault(const char* entry, const zt::testkit::MeasuredCall& call,
                      int32_t expectedBytes);

}  // namespace zt::hostcore
