// The plug-in's tests on the SDK's test kit: the DLL as the host loads it,
// registered against a fake host that records what the plug-in asks. The
// kit speaks the host's GBK; the literals here are UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "zt/services/gbk_utf8.h"
#include "zt/testkit/plugin_under_test.h"

namespace {

std::string Gbk(const std::string& utf8) { return zt::Gbk(utf8).value(); }

TEST(MyPlugin, RegistersWithItsNameAndAsksForTheLog) {
  zt::testkit::PluginUnderTest plugin{Gbk(ZT_TESTED_PLUGIN)};  // the DLL's file name
  const std::string record = plugin.Register();
  EXPECT_NE(record.find(Gbk("\"appname\":\"我的插件\"")), std::string::npos) << record;
  EXPECT_NE(record.find(Gbk("\"输出日志\":{")), std::string::npos) << record;
}

TEST(MyPlugin, GreetsTheLogWhenEnabled) {
  zt::testkit::PluginUnderTest plugin{Gbk(ZT_TESTED_PLUGIN)};  // the DLL's file name
  plugin.Register();
  EXPECT_EQ(plugin.Start(), 0);
  const auto logs = plugin.CallsTo(Gbk("输出日志"));
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].Text(0), Gbk("我的插件已启动"));
}

TEST(MyPlugin, SignsEveryOutgoingMessage) {
  zt::testkit::PluginUnderTest plugin{Gbk(ZT_TESTED_PLUGIN)};  // the DLL's file name
  plugin.Register();
  EXPECT_EQ(plugin.Send(Gbk("你好")), Gbk("你好——我的插件"));
  EXPECT_EQ(plugin.Send(""), Gbk("——我的插件"));
}

}  // namespace
