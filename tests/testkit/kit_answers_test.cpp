// What the host stores into the plug-in's cells and records, as a test sets
// it, and the payloads the plug-in hands over, copied at the call.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zt/testkit/plugin_under_test.h"

namespace {

using zt::testkit::PluginUnderTest;

// Two records of four words each, the first words 7 and 8.
std::vector<uint8_t> TwoFriends() {
  std::vector<uint8_t> bytes(32);
  bytes[0] = 7;
  bytes[16] = 8;
  return bytes;
}

std::vector<std::string> Logged(const PluginUnderTest& plugin) {
  std::vector<std::string> texts;
  for (const auto& call : plugin.CallsTo("输出日志")) texts.push_back(call.Text(0));
  return texts;
}

TEST(KitCells, EachCellGetsWhatTheTestSetAndPayloadsAreCopiedAtTheCall) {
  PluginUnderTest plugin{"fixture_kit_cells.dll"};
  plugin.FillText("翻译", 4, "hello");
  plugin.FillBytes("文字转语音", 2, {0xAB, 0x01});
  plugin.FillRecords("取好友列表", 1, TwoFriends(), 16);
  plugin.Answer("取好友列表", 2);
  plugin.FillInt64s("删除群成员_批量", 2, {9, 10, 11});
  plugin.FillNumber("发送好友消息", 3, -5000000000);  // &int64 messageRandom
  plugin.FillNumber("发送好友消息", 4, 70000);        // &int32 messageReq
  std::vector<uint8_t> info(16);
  info[0] = 3;
  info[12] = 4;
  plugin.FillRecord("查询好友信息", 2, info);
  plugin.Register();
  EXPECT_EQ(plugin.Start(), 0);
  EXPECT_EQ(Logged(plugin),
            (std::vector<std::string>{"翻译：hello", "语音：AB 01 ", "好友：2 2 8",
                                      "成员：9 10 11 ", "消息：-5000000000 70000 3 4"}));
  EXPECT_EQ(plugin.CallsTo("上传群图片").at(0).Bytes(3), (std::vector<uint8_t>{1, 2, 3}));
  // What a bytes cell held when the plug-in called, released since.
  EXPECT_EQ(plugin.CallsTo("TEA加密").at(0).Bytes(0), (std::vector<uint8_t>{4, 5}));
  EXPECT_EQ(plugin.CallsTo("TEA加密").at(0).Bytes(1), (std::vector<uint8_t>{6}));
}

TEST(KitCells, AFillForAnArgumentOfAnotherKindIsRefused) {
  PluginUnderTest plugin{"fixture_kit_cells.dll"};
  EXPECT_THROW(plugin.FillText("翻译", 3, "x"), zt::testkit::PluginFailure);  // a text
  EXPECT_THROW(plugin.FillBytes("取好友列表", 1, {1}), zt::testkit::PluginFailure);
  EXPECT_THROW(plugin.FillRecord("翻译", 9, {1}), zt::testkit::PluginFailure);
}

// A handler of the test's own answers; the kit still records.
TEST(KitCells, RecordingStaysOnUnderAHandlerOfTheTests) {
  PluginUnderTest plugin{"fixture_kit_cells.dll"};
  plugin.Host().SetHandler("取好友列表", [](const zt::testkit::Call&) { return 0; });
  plugin.Register();
  plugin.Start();
  ASSERT_EQ(plugin.CallsTo("取好友列表").size(), 1u);
  EXPECT_EQ(plugin.CallsTo("取好友列表")[0].Int64(0), 10001);
}

}  // namespace
