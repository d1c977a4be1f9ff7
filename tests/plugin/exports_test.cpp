// The DLL as the host sees it: its export table and what 初始化 answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/maker.h"
#include "zt/contract/permission_table.h"
#include "zt/contract/plugin_info_builder.h"
#include "zt/testhost/export_table.h"
#include "zt/testhost/plugin_library.h"

namespace {

TEST(ExportTable, HasExactlyTheSixNamesWithOrdinalsInByteOrder) {
  zt::testkit::PluginLibrary plugin;
  ASSERT_TRUE(plugin.Loaded()) << "LoadLibrary error " << plugin.LoadError();
  zt::testkit::ExportTable table = zt::testkit::ReadExportTable(plugin.Module());

  EXPECT_EQ(table.libraryName, std::string(zt::kPluginName) + ".dll");
  const std::vector<std::string> expected = {"_AppEnd",          "_AppStart",
                                             "_AppUnload",       "_ControlPanel",
                                             "_OnPluginMessage", "\xB3\xF5\xCA\xBC\xBB\xAF"};
  ASSERT_EQ(table.entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table.entries[i].name, expected[i]);
    EXPECT_EQ(table.entries[i].ordinal, i + 1) << expected[i];
  }
}

TEST(ExportTable, InitializeIsFoundByItsGbkNameOnly) {
  zt::testkit::PluginLibrary plugin;
  ASSERT_TRUE(plugin.Loaded());
  EXPECT_NE(plugin.Export("\xB3\xF5\xCA\xBC\xBB\xAF"), nullptr);
  EXPECT_EQ(plugin.Export("\xE5\x88\x9D\xE5\xA7\x8B\xE5\x8C\x96"), nullptr);  // UTF-8 form
  EXPECT_EQ(plugin.Export("_OnPluginMessage@4"), nullptr);
  EXPECT_EQ(plugin.Export("ZtInitialize@8"), nullptr);
}

// The record assembled here from the permission table and the export
// addresses, independently of the builder.
std::string ExpectedRecord(const zt::testkit::PluginLibrary& plugin) {
  auto address = [&plugin](const char* name) {
    return std::to_string(static_cast<int32_t>(reinterpret_cast<uintptr_t>(plugin.Export(name))));
  };
  std::string r = "{\"sdkv\":\"" + std::string(zt::PluginInfoBuilder::kSdkVersion) +
                  "\",\"appname\":\"" + zt::kPluginName +
                  "\",\"author\":\"岚舟\",\"appv\":\"1.0\","
                  "\"describe\":\"官方群123456789\",\"getticketaddres\":0,\"getvefcodeaddres\":0,"
                  "\"useproaddres\":" +
                  address("_AppStart") + ",\"banproaddres\":" + address("_AppEnd") +
                  ",\"unitproaddres\":" + address("_AppUnload") +
                  ",\"setproaddres\":" + address("_ControlPanel") +
                  ",\"friendmsaddres\":0,\"groupmsaddres\":0,\"ChannelFunc\":0,\"eventmsaddres\":0,"
                  "\"PmDealFunc\":" +
                  address("_OnPluginMessage") + ",\"data\":{\"needapilist\":{";
  for (std::size_t i = 0; i < zt::kPermissionNames.size(); ++i) {
    if (i) r += ",";
    r += "\"" + std::string(zt::kPermissionNames[i]) + "\":{\"desc\":\"这是申请所有权限的例子\"}";
  }
  return r + "}}}";
}

TEST(Initialize, AnswersTheRegistrationRecordWithTheRealEntryAddresses) {
  zt::testkit::PluginLibrary plugin;
  ASSERT_TRUE(plugin.Loaded());
  const std::string expected = ExpectedRecord(plugin);
  const char* record = plugin.Initialize(nullptr, nullptr);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::string(record), expected);
  std::size_t digits = expected.size() - 19284;
  EXPECT_GE(digits, 5u * 5u) << "five addresses of at least five digits";
}

TEST(Initialize, SameTextAtANewAddressWhateverTheArguments) {
  zt::testkit::PluginLibrary plugin;
  ASSERT_TRUE(plugin.Loaded());
  const char* first = plugin.Initialize(nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  const std::string firstText = first;
  const std::string hugeKey(100000, 'k');
  const char* second = plugin.Initialize("{\"输出日志\":1}", hugeKey.c_str());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(static_cast<const void*>(first), static_cast<const void*>(second));
  EXPECT_EQ(firstText, std::string(second));
  const char* third = plugin.Initialize("", "");
  EXPECT_EQ(firstText, std::string(third));
  // Texts that end in a lead byte without its trail byte.
  const char* fourth = plugin.Initialize("{\"\xB3", "\xB3");
  EXPECT_EQ(firstText, std::string(fourth));
}

}  // namespace
