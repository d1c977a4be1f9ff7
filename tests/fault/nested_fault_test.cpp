// Memory exhausted for good: the fault's own texts cannot be built either.
// The report must end the process instead of recursing.
#include <gtest/gtest.h>

#include "base/fatal_fault.h"
#include "failing_allocation.h"

namespace {

TEST(NestedFaultDeathTest, AFaultWhileBuildingTheReportEndsWithAFixedBox) {
  zt::InstallFaultHandler(nullptr);
  EXPECT_EXIT(
      {
        zttest::MakeAllocationsFail();
        zt::RaiseAllocationFault(1u << 30, 101, 0);
      },
      ::testing::ExitedWithCode(255), "^== 错误 \\(style 0x10\\) ==\n分配内存失败!\n$");
}

}  // namespace
