// A host whose function for an operation takes other words than the
// client's list: the plug-in keeps running, gets the empty result, and the
// client's guard reports the operation once in the host's log.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "zt/testkit/plugin_under_test.h"

namespace {

using zt::testkit::PluginFailure;
using zt::testkit::PluginUnderTest;

constexpr char kReport[] = "宿主接口检查：操作「发送群消息」与宿主函数不符";

std::vector<std::string> Logged(const PluginUnderTest& plugin) {
  std::vector<std::string> texts;
  for (const auto& call : plugin.CallsTo("输出日志")) texts.push_back(call.Text(0));
  return texts;
}

TEST(KitHostWords, AFunctionTakingOtherWordsFailsEveryCallAndIsReportedOnce) {
  // 发送群消息's list: the key, two int64 and a text and a flag, 7 words.
  const struct {
    int words;
    int arguments;  // decoded: those within the words taken
    std::string summary;
  } cases[] = {
      {9, 4, "发送群消息的回答：「」「」「」，不符的操作：1"},
      {5, 2, "发送群消息的回答：「」「」「」，不符的操作：1"},
      {7, 4, "发送群消息的回答：「已发送」「已发送」「已发送」，不符的操作：0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    PluginUnderTest plugin{"fixture_group_sender.dll"};
    ASSERT_TRUE(plugin.Loaded());
    plugin.Answer("发送群消息", std::string("已发送"));
    plugin.HostWords("发送群消息", c.words);
    plugin.Register();
    EXPECT_EQ(plugin.Start(), 0);

    const auto sent = plugin.CallsTo("发送群消息");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].words.size(), static_cast<std::size_t>(c.words - 1));
    EXPECT_EQ(sent[0].ArgumentCount(), static_cast<std::size_t>(c.arguments));
    EXPECT_EQ(sent[2].Int64(1), 222);

    std::vector<std::string> reports;
    for (const std::string& text : Logged(plugin)) {
      if (text.find(kReport) != std::string::npos) reports.push_back(text);
    }
    if (c.words == 7) {
      EXPECT_TRUE(reports.empty()) << reports.at(0);
    } else {
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_NE(reports[0].find("客户端传入 7 个字"), std::string::npos) << reports[0];
      EXPECT_NE(reports[0].find("取走了 " + std::to_string(c.words) + " 个字"), std::string::npos)
          << reports[0];
    }
    EXPECT_EQ(Logged(plugin).back(), c.summary);
  }
}

TEST(KitHostWords, AnUnknownNameOrACountOutOfRangeIsRefused) {
  PluginUnderTest plugin{"fixture_group_sender.dll"};
  try {
    plugin.HostWords("发送群消", 6);
    ADD_FAILURE() << "an unknown name was taken";
  } catch (const std::invalid_argument& refused) {
    EXPECT_NE(std::string(refused.what()).find(u8"did you mean \"发送群消息\"?"), std::string::npos)
        << refused.what();
  }
  for (int words : {0, 65}) {
    try {
      plugin.HostWords("发送群消息", words);
      ADD_FAILURE() << words << " words were taken";
    } catch (const PluginFailure& refused) {
      EXPECT_NE(
          std::string(refused.what())
              .find(u8"takes from 1 word (the key) to 64 words, not " + std::to_string(words)),
          std::string::npos)
          << refused.what();
    }
  }
}

}  // namespace
