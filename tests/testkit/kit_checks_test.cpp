// The kit's checks that a test sees as failures it can expect: an answer of
// the wrong kind, a record the host cannot use, a call the record did not
// request, each with its opt-out where there is one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "zt/testkit/plugin_under_test.h"

namespace {

using zt::testkit::PluginFailure;
using zt::testkit::PluginUnderTest;

// The failure's message (UTF-8), or "" when `action` did not fail.
template <typename Action>
std::string FailureOf(Action action) {
  try {
    action();
  } catch (const PluginFailure& failure) {
    return failure.what();
  }
  return "";
}

TEST(KitAnswers, AnAnswerOfTheWrongKindIsRefusedNamingTheApiItsKindAndTheValue) {
  PluginUnderTest plugin{"fixture_kit_noname.dll"};
  const struct {
    const char* api;
    bool text;
    std::string value;
    int64_t number;
    const char* said;  // UTF-8
  } refused[] = {
      {"取框架QQ", false, "", 20002, u8"取框架QQ returns text; 20002 is not one"},
      {"取好友列表", true, "2", 0, u8"取好友列表 returns int32; the text \"2\" is not one"},
      {"取好友列表", false, "", int64_t{1} << 40, u8"取好友列表 returns int32; 1099511627776"},
      {"取好友列表", false, "", INT32_MIN - int64_t{1},
       u8"取好友列表 returns int32; -2147483649 is not one. It accepts a whole number from "
       u8"-2147483648 to 2147483647"},
      {"删除好友", false, "", 2,
       u8"删除好友 returns flag; 2 is not one. It accepts true, false, 1 or 0"},
  };
  for (const auto& c : refused) {
    std::string said = FailureOf([&] {
      if (c.text)
        plugin.Answer(c.api, c.value);
      else
        plugin.Answer(c.api, c.number);
    });
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
  EXPECT_EQ(FailureOf([&] { plugin.Answer("取框架QQ", std::string("10001")); }), "");
  EXPECT_EQ(FailureOf([&] { plugin.Answer("取好友列表", 2); }), "");
  EXPECT_EQ(FailureOf([&] { plugin.Answer("取好友列表", INT32_MIN); }), "");
  EXPECT_EQ(FailureOf([&] { plugin.Answer("取好友列表", INT32_MAX); }), "");
  EXPECT_EQ(FailureOf([&] { plugin.Answer("删除好友", 1); }), "");
  EXPECT_EQ(FailureOf([&] { plugin.Answer("是否被禁言", INT64_MIN); }), "");
}

TEST(KitRecord, ARecordWithoutItsNameFailsAtRegisterUnlessAccepted) {
  PluginUnderTest plugin{"fixture_kit_noname.dll"};
  ASSERT_TRUE(plugin.Loaded());
  std::string said = FailureOf([&] { plugin.Register(); });
  EXPECT_NE(said.find(u8"初始化 returned a registration record the host cannot use"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("appname"), std::string::npos) << said;

  PluginUnderTest accepting{"fixture_kit_noname.dll"};
  accepting.AcceptAnyRecord();
  EXPECT_EQ(accepting.Register().find("appname"), std::string::npos);
}

TEST(KitPermissions, ACallTheRecordDidNotRequestFailsNamingTheApiAndTheEntryPoint) {
  PluginUnderTest plugin{"fixture_kit_unrequested.dll"};
  plugin.Register();
  std::string said = FailureOf([&] { plugin.Start(); });
  EXPECT_NE(said.find(u8"取好友列表 was called while running _AppStart, but the registration "
                      u8"record did not request it"),
            std::string::npos)
      << said;

  PluginUnderTest allowing{"fixture_kit_unrequested.dll"};
  allowing.AllowUnrequested();
  allowing.Register();
  EXPECT_EQ(allowing.Start(), 0);
  ASSERT_EQ(allowing.CallsTo("取好友列表").size(), 1u);
  EXPECT_EQ(allowing.CallsTo("取好友列表")[0].Int64(0), 10001);
}

}  // namespace

namespace {

// A failing comparison shows the host's GBK texts as a UTF-8 terminal reads
// them, control bytes and bytes that are no character escaped.
TEST(KitTexts, PrintAsUtf8) {
  const struct {
    zt::testkit::HostText text;
    const char* printed;  // UTF-8
  } cases[] = {
      {"你好", u8"\"你好\""},
      {"淺\t\"", u8"\"淺\\t\\\"\""},  // 淺's second byte is a backslash
      {std::string("\x81\n"), u8"\"\\x81\\n\""},
  };
  for (const auto& c : cases) EXPECT_EQ(testing::PrintToString(c.text), c.printed);
}

}  // namespace

namespace {

// The host reads the hook's text after the call: one gone by then fails.
TEST(KitHook, ADanglingTextFailsTheSend) {
  for (const char* dll :
       {"fixture_misbehaving_dangling_stack.dll", "fixture_misbehaving_dangling_heap.dll"}) {
    PluginUnderTest plugin{dll};
    plugin.Register();
    std::string said = FailureOf([&] { plugin.Send("你好"); });
    EXPECT_NE(said.find("_OnPluginMessage returned a dangling text"), std::string::npos)
        << dll << ": " << said;
  }
}

}  // namespace

namespace {

// ebx and edi changed by _ControlPanel, esi by _OnPluginMessage.
TEST(KitCalls, AnEntryPointThatDoesNotKeepItsRegistersFails) {
  PluginUnderTest plugin{"fixture_misbehaving_registers.dll"};
  plugin.Register();
  EXPECT_NE(FailureOf([&] { plugin.ControlPanel(); }).find("_ControlPanel did not keep ebx, edi"),
            std::string::npos);
  EXPECT_NE(FailureOf([&] { plugin.Send("x"); }).find("_OnPluginMessage did not keep esi"),
            std::string::npos);
}

}  // namespace

namespace {

// A DLL that did not load fails the first entry point driven, saying why and
// what to do, instead of answering as a plug-in that does nothing would.
TEST(KitLoad, ADllThatDidNotLoadFailsSayingWhy) {
  const struct {
    const char* dll;
    const char* said;  // UTF-8
  } cases[] = {
      {"fixture_kit_absent.dll", u8"no plug-in file \""},
      {"fixture_dependent.dll",
       u8"(error 126): the file is there, but it imports "
       u8"fixture_dependency.dll, not found beside the program ("},
      {"fixture_dependent_twice.dll",
       u8"(error 126): the file is there, but it imports fixture_dependent.dll, which imports "
       u8"fixture_dependency.dll, not found beside the program ("},
      {"fixture_not_a_plugin.dll", u8"is not a plug-in: it has no export 初始化"},
  };
  for (const auto& c : cases) {
    PluginUnderTest plugin{c.dll};
    std::string said = FailureOf([&] { plugin.Register(); });
    EXPECT_NE(said.find(c.said), std::string::npos) << c.dll << ": " << said;
  }
  PluginUnderTest absent{"fixture_kit_absent.dll"};
  EXPECT_THROW(absent.Start(), PluginFailure);
  EXPECT_THROW(absent.Send("x"), PluginFailure);
}

// A host refuses a call without the key it gave; the kit fails it so.
TEST(KitKey, ACallWithAnotherKeyFailsAndAnswersEmpty) {
  PluginUnderTest plugin{"fixture_rogue.dll"};
  plugin.Answer("取插件数据目录", std::string("C:\\数据"));
  plugin.Register();
  std::string said = FailureOf([&] { plugin.Start(); });
  EXPECT_NE(said.find(u8"取插件数据目录 was called while running _AppStart without the plug-in "
                      u8"key 初始化 was given"),
            std::string::npos)
      << said;
  auto calls = plugin.CallsTo("取插件数据目录");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].key, "guessed-key");
  EXPECT_EQ(calls[1].key, "测试密钥");
}

// A text returned at an address that holds none is named, not a crash of
// the test.
TEST(KitTexts, ATextAtAnAddressHoldingNoneFails) {
  PluginUnderTest wildRecord{"fixture_init_wild.dll"};
  EXPECT_NE(FailureOf([&] {
              wildRecord.Register();
            }).find(u8"初始化 returned 0x00000010, which points at no readable text"),
            std::string::npos);
  PluginUnderTest wildHook{"fixture_misbehaving_wild.dll"};
  wildHook.Register();
  EXPECT_NE(FailureOf([&] {
              wildHook.Send("你好");
            }).find("_OnPluginMessage returned 0x00000010, which points at no readable text"),
            std::string::npos);
}

}  // namespace
