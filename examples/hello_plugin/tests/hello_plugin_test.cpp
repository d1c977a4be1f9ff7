// The example's own tests, on the SDK's test kit: the DLL as the host loads
// it, registered against a fake host that records what the plug-in asks.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "zt/testkit/plugin_under_test.h"

namespace {

class HelloPlugin : public ::testing::Test {
 protected:
  zt::testkit::PluginUnderTest plugin{ZT_TESTED_PLUGIN};
};

TEST_F(HelloPlugin, RegistersWithItsNameAndFourPermissions) {
  ASSERT_TRUE(plugin.Loaded()) << "load error " << plugin.LoadError();
  std::string record = plugin.Register();
  EXPECT_NE(record.find("\"appname\":\"Z_示例插件\""), std::string::npos) << record;
  EXPECT_NE(record.find("\"needapilist\":{\"输出日志\":{"), std::string::npos) << record;
  EXPECT_NE(record.find("\"取框架QQ\":{"), std::string::npos) << record;
  EXPECT_NE(record.find("\"翻译\":{"), std::string::npos) << record;
  EXPECT_NE(record.find("\"上传头像\":{"), std::string::npos) << record;
}

TEST_F(HelloPlugin, GreetsTheLogWithItsDataDirectoryAndTheHostsAccount) {
  plugin.Answer("取插件数据目录", std::string("C:\\数据"));
  plugin.Answer("取框架QQ", std::string("10001"));
  plugin.Register("钥匙");
  EXPECT_EQ(plugin.Start(), 0);
  auto logs = plugin.CallsTo("输出日志");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].key, "钥匙");
  EXPECT_EQ(logs[0].Text(0), "示例插件已启动：C:\\数据/（框架QQ：10001）");
  // Colours left out: the client's defaults.
  EXPECT_EQ(logs[0].Int32(1), 0x8000);
  EXPECT_EQ(logs[0].Int32(2), 0xFFFFFF);
}

TEST_F(HelloPlugin, MakesMessagesPoliteAndLeavesOthersAlone) {
  plugin.Register();
  const struct {
    const char* body;
    const char* sent;
  } cases[] = {{"你好", "您好"}, {"你们你", "您们您"}, {"早上好", "早上好"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(plugin.Send(c.body), std::string(c.sent)) << c.body;
}

// The host stores its translation in the cell the plug-in passes.
TEST_F(HelloPlugin, SendsTheHostsTranslationOfAMessageMarkedForIt) {
  plugin.Answer("取框架QQ", std::string("10001"));
  plugin.FillText("翻译", 4, "Hello, you");
  plugin.Register();
  EXPECT_EQ(plugin.Send("译：你好，你"), std::string("Hello, you"));
  auto calls = plugin.CallsTo("翻译");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Int64(0), 10001);
  EXPECT_EQ(calls[0].Text(1), "zh");
  EXPECT_EQ(calls[0].Text(2), "en");
  EXPECT_EQ(calls[0].Text(3), "你好，你");
}

TEST_F(HelloPlugin, SendsAMessageMarkedForTranslationAsWrittenWithoutATranslation) {
  plugin.Register();
  EXPECT_EQ(plugin.Send("译：你好"), std::string("译：你好"));
}

// The picture reaches the host as the data address and count it reads,
// copied at the call: a GIF of one pixel.
TEST_F(HelloPlugin, SetsTheAccountsAvatarToItsPictureWhenAsked) {
  plugin.Answer("取框架QQ", std::string("10001"));
  plugin.Register();
  EXPECT_EQ(plugin.Send("换头像"), std::string("换头像"));
  auto uploads = plugin.CallsTo("上传头像");
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].Int64(0), 10001);
  const std::vector<uint8_t> picture = uploads[0].Bytes(1);
  ASSERT_EQ(picture.size(), 43u);
  const std::vector<uint8_t> header = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
  EXPECT_EQ(std::vector<uint8_t>(picture.begin(), picture.begin() + 10), header);
  EXPECT_EQ(picture.back(), ';');
  plugin.Send("换头像吧");
  EXPECT_EQ(plugin.CallsTo("上传头像").size(), 1u);
}

TEST_F(HelloPlugin, HasNoSettingsWindowAndSaysSoInRed) {
  plugin.Register();
  EXPECT_EQ(plugin.ControlPanel(), 0);
  auto logs = plugin.CallsTo("输出日志");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].Text(0), "示例插件没有设置窗口");
  EXPECT_EQ(logs[0].Int32(1), 0x0000FF);
}

// A misspelt API name fails the test instead of quietly matching nothing.
TEST_F(HelloPlugin, NamesOfNoHostApiAreRefused) {
  EXPECT_THROW(plugin.Answer("取框架号", std::string("10001")), std::invalid_argument);
  EXPECT_THROW(plugin.CallsTo("输出日记"), std::invalid_argument);
  plugin.Register();
  EXPECT_TRUE(plugin.CallsTo("取好友列表").empty());
}

}  // namespace
