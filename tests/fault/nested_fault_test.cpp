// Memory exhausted for good: the fault's own texts cannot be built either.
// This program's operator new raises the allocation fault once armed, as the
// plug-in's does when the heap says no; the report must end the process
// instead of recursing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "base/fatal_fault.h"

namespace {
bool allocationsFail = false;
}

void* operator new(std::size_t size) {
  if (allocationsFail) zt::RaiseAllocationFault(size, 900, 0);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(NestedFaultDeathTest, AFaultWhileBuildingTheReportEndsWithAFixedBox) {
  zt::InstallFaultHandler(nullptr);
  EXPECT_EXIT(
      {
        allocationsFail = true;
        zt::RaiseAllocationFault(1u << 30, 101, 0);
      },
      ::testing::ExitedWithCode(255), "^== 错误 \\(style 0x10\\) ==\n分配内存失败!\n$");
}

}  // namespace
