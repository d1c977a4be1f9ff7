// The kit's checks that a test sees as failures it can expect: an answer of
// the wrong kind, a record the host cannot use, a call the record did not
// request, a thread's call outside the entry points, an exception the SDK
// contained, a text in UTF-8, each with its opt-out where there is one.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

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

namespace {

// A thread of the plug-in calls 100 ms after the hook returned: WaitForCalls
// sees the call and throws what it broke, naming the API and the thread.
TEST(KitThreads, AWorkersUnrequestedCallFailsNamingTheApiAndTheThread) {
  PluginUnderTest plugin{"fixture_worker_late.dll"};
  plugin.Register();
  plugin.Start();
  EXPECT_EQ(plugin.Send("你好"), "你好");
  std::string said = FailureOf([&] { plugin.WaitForCalls("取好友列表", 1); });
  EXPECT_NE(said.find(u8"取好友列表 was called on thread "), std::string::npos) << said;
  EXPECT_NE(said.find(u8", which the plug-in started, outside any entry point, but the "
                      u8"registration record did not request it"),
            std::string::npos)
      << said;
  plugin.Unload();

  PluginUnderTest allowing{"fixture_worker_late.dll"};
  allowing.AllowUnrequested();
  allowing.Register();
  allowing.Send("你好");
  std::vector<zt::testkit::ApiCall> calls = allowing.WaitForCalls("取好友列表", 1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].thread, GetCurrentThreadId());
  EXPECT_EQ(calls[0].origin.find(" on thread " + std::to_string(calls[0].thread)), 0u)
      << calls[0].origin;
  EXPECT_EQ(allowing.CallsTo("输出日志").size(), 0u);
  allowing.Unload();
}

TEST(KitThreads, WaitForCallsThatDoNotComeFailsNamingTheCount) {
  PluginUnderTest plugin{"fixture_worker_late.dll"};
  plugin.Register();
  const std::string said =
      FailureOf([&] { plugin.WaitForCalls("取好友列表", 1, std::chrono::milliseconds(300)); });
  EXPECT_NE(said.find(u8"WaitForCalls: 取好友列表 was called 0 times within 300 ms, not 1"),
            std::string::npos)
      << said;
}

// The thread goes on calling once _AppEnd has disabled the plug-in, which a
// host refuses; calls while it was enabled pass.
TEST(KitThreads, ACallOfADisabledPluginFails) {
  PluginUnderTest plugin{"fixture_worker_chatty.dll"};
  plugin.Register();
  plugin.Start();
  EXPECT_EQ(plugin.WaitForCalls("输出日志", 2).size(), 2u);
  plugin.End();
  const std::size_t before = plugin.CallsTo("输出日志").size();
  std::string said = FailureOf([&] { plugin.WaitForCalls("输出日志", before + 2); });
  EXPECT_NE(said.find(u8"输出日志 was called on thread "), std::string::npos) << said;
  EXPECT_NE(said.find(u8"outside any entry point after _AppEnd: the plug-in is disabled, and a "
                      u8"host refuses the calls of a disabled plug-in"),
            std::string::npos)
      << said;
  FailureOf([&] { plugin.Unload(); });  // stops the thread; its last calls fail again
}

// The SDK contains the exception and passes the body on: only its log line
// tells, and the kit fails the entry point with it unless the test expects it.
TEST(KitHandlers, AnExceptionTheSdkContainedFailsUnlessExpected) {
  PluginUnderTest plugin{"fixture_slips_throw.dll"};
  plugin.Register();
  plugin.Start();
  std::string said = FailureOf([&] { plugin.Send("你好"); });
  EXPECT_NE(said.find(u8"a handler of the plug-in threw out of _OnPluginMessage: "
                      u8"\"消息处理失败：你好\"; the SDK caught it"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("(ExpectHandlerException() lets it pass)"), std::string::npos) << said;

  PluginUnderTest expecting{"fixture_slips_throw.dll"};
  expecting.ExpectHandlerException();
  expecting.Register();
  EXPECT_EQ(expecting.Send("你好"), "你好");
  ASSERT_EQ(expecting.CallsTo("输出日志").size(), 1u);
  EXPECT_EQ(expecting.CallsTo("输出日志")[0].Text(0),
            "插件入口 _OnPluginMessage 抛出了异常：消息处理失败：你好");
}

// A u8 literal where the host reads GBK, in each place a plug-in hands the
// host a text; AllowUtf8Texts lets each pass.
TEST(KitTexts, AUtf8TextHandedToTheHostFails) {
  const struct {
    const char* dll;
    const char* said;  // UTF-8
  } cases[] = {
      {"fixture_slips_utf8_log.dll",
       u8"输出日志's argument 0 while running _AppStart looks like UTF-8 (\"你好，世界\" read so), "
       u8"but the host reads GBK"},
      {"fixture_slips_utf8_answer.dll",
       u8"_OnPluginMessage's answer looks like UTF-8 (\"已收到\" read so)"},
      {"fixture_slips_utf8_name.dll",
       u8"the record's describe looks like UTF-8 (\"写日志的插件\" read so)"},
  };
  auto drive = [](PluginUnderTest& plugin) {
    plugin.Register();
    plugin.Start();
    plugin.Send("你好");
  };
  for (const auto& c : cases) {
    PluginUnderTest plugin{c.dll};
    std::string said = FailureOf([&] { drive(plugin); });
    EXPECT_NE(said.find(c.said), std::string::npos) << c.dll << ": " << said;
    EXPECT_NE(said.find(u8"convert it with zt::Gbk, or compile the literals as GBK"),
              std::string::npos)
        << said;

    PluginUnderTest allowing{c.dll};
    allowing.AllowUtf8Texts();
    EXPECT_EQ(FailureOf([&] { drive(allowing); }), "") << c.dll;
  }
  // The same texts in GBK pass.
  PluginUnderTest gbk{"fixture_slips_throw.dll"};
  gbk.ExpectHandlerException();
  EXPECT_EQ(FailureOf([&] { drive(gbk); }), "");
  EXPECT_EQ(gbk.CallsTo("输出日志").at(0).Text(0), "已启动");
}

}  // namespace
