// The SDK's own reports travel through 输出日志: a declaration that does not
// ask for it gets it asked for, with the SDK's reason, after its own
// requests; one that asks for it, in any form, is rendered as declared.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "zt/contract/plugin_info_builder.h"
#include "zt/sdk/plugin_record.h"

namespace {

std::string Needs(const std::string& record) {
  const std::size_t from = record.find("\"needapilist\":");
  return from == std::string::npos ? std::string() : record.substr(from);
}

std::string Rendered(const zt::Plugin& plugin) {
  const zt::PluginRecord rendered = zt::RenderPluginRecord(plugin, {}, {});
  EXPECT_TRUE(rendered.refusals.empty());
  return Needs(rendered.record);
}

zt::Plugin Declared() { return zt::Plugin("报告", "我", "1.0", "说明", zt::LiteralCharset::kGbk); }

TEST(SdkReportsPermission, IsAskedForAfterTheDeclaredOnesWhenMissing) {
  zt::Plugin plugin = Declared();
  plugin.Permissions({zt::Permission::取框架QQ}, "看账号");
  const std::string needs = Rendered(plugin);
  EXPECT_EQ(needs.find("\"取框架QQ\":{\"desc\":\"看账号\"}"), needs.find("\"取框架QQ\""));
  const std::size_t log = needs.find("\"输出日志\":{\"desc\":\"插件开发包");
  ASSERT_NE(log, std::string::npos) << needs;
  EXPECT_GT(log, needs.find("\"取框架QQ\""));

  zt::Plugin none = Declared();
  EXPECT_NE(Rendered(none).find("\"输出日志\":{\"desc\":\"插件开发包"), std::string::npos);
}

TEST(SdkReportsPermission, AddsNothingWhenTheDeclarationAsksForIt) {
  const std::function<void(zt::Plugin&)> cases[] = {
      [](zt::Plugin& p) {
        p.Permissions({"取框架QQ", "输出日志"}, "写日志");
      },
      [](zt::Plugin& p) { p.Permissions({zt::Permission::输出日志}, "写日志"); },
      [](zt::Plugin& p) { p.AllPermissions("写日志"); },
  };
  for (const auto& declare : cases) {
    zt::Plugin plugin = Declared();
    declare(plugin);
    const std::string needs = Rendered(plugin);
    EXPECT_EQ(needs.find("插件开发包"), std::string::npos) << needs.substr(0, 200);
    EXPECT_NE(needs.find("\"输出日志\":{\"desc\":\"写日志\"}"), std::string::npos);
  }
}

}  // namespace
