// Load, unload and the exports that only answer 0, in any order.
#include <gtest/gtest.h>

#include <string>

#include "zt/services/module_path.h"
#include "zt/testhost/plugin_library.h"

namespace {

TEST(Lifecycle, ExportsWorkInAnyOrderAndAcrossReloads) {
  for (int round = 0; round < 3; ++round) {
    zt::testkit::PluginLibrary plugin;
    ASSERT_TRUE(plugin.Loaded()) << plugin.LoadError();
    ASSERT_TRUE(plugin.HasAllExports());
    EXPECT_EQ(plugin.AppUnload(), 0);
    EXPECT_EQ(plugin.AppEnd(), 0);
    if (round > 0) {
      ASSERT_NE(plugin.Initialize(nullptr, nullptr), nullptr);
    }
    EXPECT_EQ(plugin.AppEnd(), 0);
    EXPECT_EQ(plugin.AppUnload(), 0);
  }
}

TEST(Lifecycle, LoadingSetsTheCurrentDirectoryToTheHostsDirectory) {
  char other[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, other);
  ASSERT_TRUE(SetCurrentDirectoryA(other));
  zt::testkit::PluginLibrary plugin;
  ASSERT_TRUE(plugin.Loaded());
  char now[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, now);
  const std::string expected = zt::ProgramDirectory();
  EXPECT_STREQ(now, expected.c_str());
}

}  // namespace
