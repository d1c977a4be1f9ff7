// The exports the SDK writes for a plug-in that declares itself, called as
// the host calls them: the record, the handlers, what an escaped exception
// and a permission the host lacks become, and how long returned texts live.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "heap_usage.h"
#include "zt/contract/plugin_info_builder.h"
#include "zt/testkit/plugin_under_test.h"

namespace {

using zt::testkit::PluginUnderTest;

constexpr const char* kDeclared = "fixture_declared.dll";
constexpr const char* kUtf8 = "fixture_declared_utf8.dll";

// An export's address as the record gives it.
int32_t Address(const zt::testkit::PluginLibrary& library, const char* name) {
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(library.Export(name)));
}

// The record the declaration stands for, rendered by the builder with the
// DLL's own export addresses.
std::string ExpectedRecord(const zt::testkit::PluginLibrary& library) {
  zt::PluginInfoBuilder builder;
  builder.Set_appname("声明的插件");
  builder.Set_author("作者");
  builder.Set_appv("2.0");
  builder.Set_describe("由 SDK 写出口");
  builder.Set_useproaddres(Address(library, "_AppStart"));
  builder.Set_banproaddres(Address(library, "_AppEnd"));
  builder.Set_unitproaddres(Address(library, "_AppUnload"));
  builder.Set_setproaddres(Address(library, "_ControlPanel"));
  builder.Set_PmDealFunc(Address(library, "_OnPluginMessage"));
  EXPECT_TRUE(builder.AddPermissions({"输出日志"}, "写日志"));
  EXPECT_TRUE(builder.AddPermissions({"取框架QQ", "上传QQ封面"}, "看账号"));
  return builder.Render();
}

std::vector<std::string> Logged(const PluginUnderTest& plugin) {
  std::vector<std::string> lines;
  for (const auto& call : plugin.CallsTo("输出日志")) lines.push_back(call.Text(0));
  return lines;
}

// Both builds, GBK literals and UTF-8 ones, give the host the same bytes.
class DeclaredPlugin : public ::testing::TestWithParam<const char*> {
 protected:
  PluginUnderTest plugin{GetParam()};
};

TEST_P(DeclaredPlugin, RegistersTheRecordTheBuilderRendersForItsDeclaration) {
  ASSERT_TRUE(plugin.Loaded()) << "load error " << plugin.LoadError();
  EXPECT_EQ(plugin.Register(), ExpectedRecord(plugin.Library()));
  EXPECT_TRUE(Logged(plugin).empty());
}

TEST_P(DeclaredPlugin, InitialisesTheClientAndRunsEachHandler) {
  plugin.Register("钥匙");
  EXPECT_EQ(plugin.Start(), 0);
  EXPECT_EQ(plugin.End(), 0);
  EXPECT_EQ(plugin.Unload(), 0);
  EXPECT_EQ(Logged(plugin), (std::vector<std::string>{"已启动", "已停用", "将卸载"}));
  EXPECT_EQ(plugin.CallsTo("输出日志").at(0).key, "钥匙");
  EXPECT_EQ(plugin.Send("你好"), std::string("|你好（已读）"));
}

TEST_P(DeclaredPlugin, AnEscapedExceptionIsLoggedAndTheExportChangesNothing) {
  plugin.ExpectHandlerException();
  plugin.Register();
  const struct {
    const char* answer;
    const char* logged;
  } starts[] = {{"runtime_error", "插件入口 _AppStart 抛出了异常：启动失败：runtime_error"},
                {"int", "插件入口 _AppStart 抛出了异常：（不是 std::exception 的异常）"}};
  for (const auto& c : starts) {
    plugin.Answer("取框架QQ", std::string(c.answer));
    plugin.ClearCalls();
    EXPECT_EQ(plugin.Start(), 0) << c.answer;
    EXPECT_EQ(Logged(plugin), std::vector<std::string>{c.logged});
  }
  plugin.ClearCalls();
  EXPECT_EQ(plugin.ControlPanel(), 0);
  EXPECT_EQ(plugin.Send("throw"), std::string("throw"));
  EXPECT_EQ(Logged(plugin),
            (std::vector<std::string>{"插件入口 _ControlPanel 抛出了异常：no settings",
                                      "插件入口 _OnPluginMessage 抛出了异常：hook failed"}));
}

INSTANTIATE_TEST_SUITE_P(Literals, DeclaredPlugin, ::testing::Values(kDeclared, kUtf8),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param == kUtf8 ? "Utf8" : "Gbk");
                         });

TEST(DeclaredPluginResults, AHookAnswerStaysUntilTheSameThreadCallsAgain) {
  PluginUnderTest plugin{kDeclared};
  plugin.Register();
  const zt::testkit::PluginLibrary& library = plugin.Library();
  zt::PluginMessage first;
  first.body = "一";
  const char* answer = library.OnPluginMessage(&first);
  // Another thread's calls, also a thread that ends, leave it alone.
  for (int i = 0; i < 2; ++i) {
    std::thread([&] {
      zt::PluginMessage other;
      other.body = "二";
      EXPECT_STREQ(library.OnPluginMessage(&other), "|二（已读）");
    }).join();
  }
  EXPECT_STREQ(answer, "|一（已读）");
  const std::string registration = library.Initialize("", "");
  EXPECT_STREQ(answer, "|一（已读）");
  zt::PluginMessage next;
  next.body = "三";
  EXPECT_STREQ(library.OnPluginMessage(&next), "|三（已读）");
  EXPECT_EQ(registration, plugin.Register());
}

long long HeapBytes() { return static_cast<long long>(loadtest::BusyHeapBytes()); }

// Each kept answer is a large body: a slot left behind shows far above the
// slack that covers the runtime's own bookkeeping, and above what the kit
// itself frees at unload.
constexpr std::size_t kLargeBody = 1024 * 1024;
constexpr long long kHeapSlack = 64 * 1024;

TEST(DeclaredPluginResults, AThreadsAnswerGoesWhenTheThreadEnds) {
  PluginUnderTest plugin{kDeclared};
  plugin.Register();
  const std::string body(kLargeBody, 'x');
  auto sendOnce = [&] {
    zt::PluginMessage message;
    message.body = body.c_str();
    ASSERT_NE(plugin.Library().OnPluginMessage(&message), nullptr);
  };
  std::thread(sendOnce).join();  // the runtime's first-thread costs
  const long long before = HeapBytes();
  for (int i = 0; i < 16; ++i) std::thread(sendOnce).join();
  EXPECT_LT(HeapBytes() - before, kHeapSlack);
}

TEST(DeclaredPluginResults, EveryAnswerGoesAtUnload) {
  auto plugin = std::make_unique<PluginUnderTest>(kDeclared);
  plugin->Register();
  const std::string body(kLargeBody, 'x');
  zt::PluginMessage message;
  message.body = body.c_str();
  const long long before = HeapBytes();
  ASSERT_NE(plugin->Library().OnPluginMessage(&message), nullptr);
  ASSERT_GT(HeapBytes() - before, static_cast<long long>(kLargeBody));
  plugin.reset();
  EXPECT_LT(HeapBytes() - before, kHeapSlack);
}

TEST(DeclaredPluginRefusals, APermissionTheHostLacksIsLoggedWithTheNearestAndNothingRegisters) {
  PluginUnderTest plugin{"fixture_declared_misspelt.dll"};
  EXPECT_EQ(plugin.Register(), "");
  EXPECT_EQ(Logged(plugin),
            (std::vector<std::string>{
                "权限名“输出日记”不在框架的权限表中，是不是“输出日志”？插件没有注册。",
                "权限名“取框架号”不在框架的权限表中，是不是“取框架QQ”？插件没有注册。"}));
}

TEST(DeclaredPluginRefusals, ADeclarationThatThrowsRegistersNothingAndIsLogged) {
  PluginUnderTest plugin{"fixture_declared_throws.dll"};
  plugin.ExpectHandlerException();
  EXPECT_EQ(plugin.Register(), "");
  EXPECT_EQ(plugin.Start(), 0);
  EXPECT_EQ(plugin.Send("原样"), std::string("原样"));
  // Asked again by each export, and logged by each.
  EXPECT_EQ(Logged(plugin),
            (std::vector<std::string>{"插件入口 初始化 抛出了异常：declaration failed",
                                      "插件入口 _AppStart 抛出了异常：declaration failed",
                                      "插件入口 _OnPluginMessage 抛出了异常：declaration failed"}));
}

TEST(EveryPermission, OneReasonAsksForTheHostsWholeTableInItsOrder) {
  PluginUnderTest plugin{"fixture_every_permission.dll"};
  const zt::testkit::PluginLibrary& library = plugin.Library();
  zt::PluginInfoBuilder builder;
  builder.Set_appname("全权的插件");
  builder.Set_author("作者");
  builder.Set_appv("1.0");
  builder.Set_describe("要全部权限");
  builder.Set_useproaddres(Address(library, "_AppStart"));
  builder.Set_banproaddres(Address(library, "_AppEnd"));
  builder.Set_unitproaddres(Address(library, "_AppUnload"));
  builder.Set_PmDealFunc(Address(library, "_OnPluginMessage"));
  builder.RequestAllPermissions("都要");
  EXPECT_EQ(plugin.Register(), builder.Render());
}

TEST(NullableHook, TellsANullTextFromAnEmptyOneAndMayAnswerNull) {
  PluginUnderTest plugin{"fixture_every_permission.dll"};
  plugin.Register();
  const zt::testkit::PluginLibrary& library = plugin.Library();
  const struct {
    const char* text1;
    const char* body;
    const char* answer;
  } cases[] = {
      {nullptr, nullptr, nullptr}, {"", nullptr, nullptr}, {nullptr, "", "|无"}, {"", "", "|有"},
      {"一", "体", "体|有"},
  };
  for (const auto& c : cases) {
    zt::PluginMessage message;
    message.text1 = c.text1;
    message.body = c.body;
    EXPECT_STREQ(library.OnPluginMessage(&message), c.answer);  // null only for null
  }
  EXPECT_EQ(library.OnPluginMessage(nullptr), nullptr);
}

}  // namespace
