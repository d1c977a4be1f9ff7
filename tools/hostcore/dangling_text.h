// A text an entry point returns must outlive the call: the host reads it
// afterwards. This says when it cannot: it lies in the calling thread's
// stack below the live part (the callee's own frame, gone on return), or in
// a heap block that was freed. Windows, 32-bit.
#pragma once

#include <cstdint>

namespace zt::hostcore {

enum class Dangling { kNo, kStack, kFreedHeap };

// Called on the thread that made the call, after it returned; `callerFrame`
// is a local of the function that made it: the callee's frame lay below.
Dangling WhereDangling(uint32_t address, const void* callerFrame);
// "in its own stack frame, gone once it returned", for the report.
const char* DanglingWhy(Dangling where);

}  // namespace zt::hostcore
