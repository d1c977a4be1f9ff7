// Memory exhausted for good: once armed, this program's operator new raises
// the allocation fault, as the plug-in's does when the heap says no. The
// report is written into buffers kept for it, so it shows whole: the
// plug-in's report with its name once the name is set, the generic one
// before, each with the code and the size asked for.
#include <gtest/gtest.h>

#include "failing_allocation.h"
#include "zt/contract/plugin_info_builder.h"
#include "zt/runtime/fatal_fault.h"

namespace {

TEST(ExhaustedFaultDeathTest, BeforeTheNameIsSetTheGenericBoxGivesCodeAndSize) {
  zt::InstallFaultHandler(nullptr);
  EXPECT_EXIT(
      {
        zttest::MakeAllocationsFail();
        zt::RaiseAllocationFault(1u << 30, 101, 0);
      },
      ::testing::ExitedWithCode(255),
      "^== 错误 \\(style 0x10\\) ==\n错误代码：0\r\n错误信息：\r\n"
      "分配 1073741824 字节内存失败!\r\n101, 0\r\n\n$");
}

TEST(ExhaustedFaultDeathTest, AfterTheNameIsSetThePluginsReportShowsWhole) {
  zt::PluginInfoBuilder().Set_appname("Z_示例插件");
  EXPECT_EXIT(
      {
        zttest::MakeAllocationsFail();
        zt::RaiseAllocationFault(1u << 30, 101, 0);
      },
      ::testing::ExitedWithCode(255),
      "^== 插件运行出错：Z_示例插件 \\(style 0x2030\\) ==\n"
      "插件\\[Z_示例插件\\]运行时发生易类型错误\r\n\r\n错误代码：0\r\n错误信息：\r\n"
      "分配 1073741824 字节内存失败!\r\n101, 0\r\n\n$");
}

}  // namespace
