/*
 * Checks that the plug-in loads, registers and starts, and saves tails to its profile file.
 */
#include "plugin_under_load.h"

#include <gtest/gtest.h>

namespace loadtest {

PluginUnderLoad::PluginUnderLoad() {
  // EXPECT, since gtest's fatal ASSERT cannot be used in a constructor; later checks still run.
  EXPECT_TRUE(plugin_.Plugin().Loaded()) << plugin_.Plugin().LoadError();
  EXPECT_TRUE(plugin_.Registered());
  EXPECT_EQ(plugin_.FirstStart(), 0);
}

void PluginUnderLoad::StoreTail(const std::string& stored) const {
  WritePrivateProfileStringA("配置", "内容", stored.c_str(), ProfilePath().c_str());
}

}  // namespace loadtest
