// This plug-in's whole record, against a text assembled here from the
// permission list.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "plugin/declaration.h"
#include "plugin/maker.h"
#include "zt/contract/permission_table.h"
#include "zt/contract/plugin_info_builder.h"
#include "zt/runtime/fatal_fault.h"
#include "zt/runtime/plugin_name.h"
#include "zt/sdk/plugin_record.h"

namespace {

// The record of the plug-in's declaration, with work at each of its entry
// points; in GBK, so no conversion is asked for.
std::string Rendered(const zt::EntryAddresses& e) {
  zt::EntryWork work{[] {}, [] {}, [](const zt::NullableMessage& m) { return m.body; }};
  const zt::PluginRecord rendered = zt::RenderPluginRecord(zt::TailPlugin(work), e, {});
  EXPECT_TRUE(rendered.refusals.empty());
  return rendered.record;
}

std::string ExpectedRecord(const zt::EntryAddresses& e) {
  std::string r = "{\"sdkv\":\"" + std::string(zt::PluginInfoBuilder::kSdkVersion) +
                  "\",\"appname\":\"" + zt::kPluginName +
                  "\",\"author\":\"岚舟\",\"appv\":\"1.0\","
                  "\"describe\":\"官方群123456789\",\"getticketaddres\":0,\"getvefcodeaddres\":0,"
                  "\"useproaddres\":" +
                  std::to_string(e[zt::EntryPoint::kAppStart]) +
                  ",\"banproaddres\":" + std::to_string(e[zt::EntryPoint::kAppEnd]) +
                  ",\"unitproaddres\":" + std::to_string(e[zt::EntryPoint::kAppUnload]) +
                  ",\"setproaddres\":" + std::to_string(e[zt::EntryPoint::kControlPanel]) +
                  ",\"friendmsaddres\":0,\"groupmsaddres\":0,\"ChannelFunc\":0,\"eventmsaddres\":0,"
                  "\"PmDealFunc\":" +
                  std::to_string(e[zt::EntryPoint::kOnPluginMessage]) +
                  ",\"data\":{\"needapilist\":{";
  for (std::size_t i = 0; i < zt::kPermissionNames.size(); ++i) {
    if (i) r += ",";
    r += "\"" + std::string(zt::kPermissionNames[i]) + "\":{\"desc\":\"这是申请所有权限的例子\"}";
  }
  return r + "}}}";
}

TEST(RegistrationRecord, MatchesTheAssembledTextByteForByte) {
  zt::PluginName.reset();
  zt::InstallFaultHandler(nullptr);
  zt::EntryAddresses e;
  e[zt::EntryPoint::kAppStart] = 1879052304;
  e[zt::EntryPoint::kAppEnd] = 1879052368;
  e[zt::EntryPoint::kAppUnload] = static_cast<int32_t>(0x80001000u);
  e[zt::EntryPoint::kControlPanel] = -1;
  e[zt::EntryPoint::kOnPluginMessage] = 4096;
  const std::string record = Rendered(e);
  EXPECT_EQ(record, ExpectedRecord(e));

  // 10 + 10 + 11 (with its minus) + 2 + 4 characters of addresses.
  EXPECT_EQ(record.size(), 19284u + 37u);
  EXPECT_EQ(record.find_first_of(" \r\n"), std::string::npos);

  EXPECT_EQ(zt::PluginName, std::optional<std::string>(zt::kPluginName));
  EXPECT_EQ(zt::InstalledFaultHandler(), &zt::RuntimeErrorHandler);
  EXPECT_EQ(Rendered(e), record);
}

TEST(PermissionTable, HoldsEveryNameOnceInTheHostsOrder) {
  // The set drops repeated names, so a size of 372 means that many different ones. The spot checks
  // below would catch a shifted table; position i here is permission i + 1.
  const std::set<std::string> distinct(zt::kPermissionNames.begin(), zt::kPermissionNames.end());
  EXPECT_EQ(distinct.size(), 372u);
  EXPECT_STREQ(zt::kPermissionNames[0], "输出日志");
  EXPECT_STREQ(zt::kPermissionNames[99], "发送输入状态");
  EXPECT_STREQ(zt::kPermissionNames[219], "QQ列表_二维码登录_拉取二维码");
  EXPECT_STREQ(zt::kPermissionNames[371], "上传QQ封面");
}

}  // namespace
