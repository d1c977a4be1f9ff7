#include "failing_allocation.h"

#include <cstdlib>
#include <new>

#include "zt/runtime/fatal_fault.h"

namespace {
bool allocationsFail = false;
}

namespace zttest {

void MakeAllocationsFail() { allocationsFail = true; }

}  // namespace zttest

void* operator new(std::size_t size) {
  if (allocationsFail) zt::RaiseAllocationFault(size, 900, 0);
  // malloc(0) may return null, which would read as exhaustion, so size 0 asks for 1 byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
