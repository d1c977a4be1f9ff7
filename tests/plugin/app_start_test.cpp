// _AppStart asks the host for the plug-in's data directory and keeps it
// with "/" appended, or no directory at all when the host gives none:
// through the real DLL and the test host (what the host is asked), and in
// this process (what is kept).
#include <gtest/gtest.h>

#include <string>

#include "plugin/app_start.h"
#include "support/temp_directory.h"
#include "tail/tail_slots.h"
#include "zt/sdk/plugin.h"
#include "zt/testhost/fake_host.h"
#include "zt/testhost/plugin_library.h"

namespace zttest {
namespace {

constexpr char kApi[] = "取插件数据目录";

TEST(AppStart, ThroughThePluginAsksTheHostWithTheKey) {
  zt::testkit::FakeHost host;
  host.Add("输出日志", 4);
  host.Add(kApi, 1, [&host](const zt::testkit::Call&) { return host.KeepText("C:\\数据"); });
  zt::testkit::PluginLibrary plugin;
  ASSERT_TRUE(plugin.Loaded());

  EXPECT_EQ(plugin.AppStart(), 0);  // before any 初始化: no table, no call
  EXPECT_TRUE(host.Calls().empty());

  plugin.Initialize(host.ApiTable().c_str(), "插件密钥");
  EXPECT_EQ(plugin.AppStart(), 0);
  auto calls = host.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].api, kApi);
  EXPECT_EQ(calls[0].words.size(), 1u);
  EXPECT_EQ(zt::testkit::TextAt(calls[0].words[0]), "插件密钥");
}

TEST(AppStart, ThroughThePluginCallsNothingWhenTheHostLacksTheApi) {
  zt::testkit::FakeHost host;
  host.Add("输出日志", 4);
  zt::testkit::PluginLibrary plugin;
  ASSERT_TRUE(plugin.Loaded());
  plugin.Initialize(host.ApiTable().c_str(), "插件密钥");
  EXPECT_EQ(plugin.AppStart(), 0);
  EXPECT_TRUE(host.Calls().empty());
}

// The directory kept is where the hook finds the tail file.
TEST(AppStart, ThroughThePluginTheTailComesFromTheDirectoryTheHostGives) {
  TempDirectory directory;
  ASSERT_TRUE(PutFile(directory.File("尾巴内容.ini"), "[配置]\r\n内容=落款\r\n"));
  for (bool served : {true, false}) {
    SCOPED_TRACE(served ? "the host answers" : "the host lacks the API");
    zt::testkit::FakeHost host;
    host.Add("输出日志", 4);
    if (served) {
      host.Add(kApi, 1, [&](const zt::testkit::Call&) { return host.KeepText(directory.Path()); });
    }
    zt::testkit::PluginLibrary plugin;
    ASSERT_TRUE(plugin.Loaded());
    plugin.Initialize(host.ApiTable().c_str(), "插件密钥");
    plugin.AppStart();
    zt::PluginMessage message;
    message.body = "正文";
    const char* sent = plugin.OnPluginMessage(&message);
    EXPECT_STREQ(sent, served ? "正文\r\n落款" : "正文");
  }
}

struct DirectoryRow {
  const char* what;
  bool initialized;
  bool served;
  const char* answer;  // null: the host answers with a null text
  const char* kept;
};

// No answer is kept as the empty text, no directory: "/" alone would put
// the tail file at the root of the current drive.
TEST(AppStart, KeepsTheAnswerWithASlashAppended) {
  const DirectoryRow rows[] = {
      {"before any registration", false, true, "C:\\数据", ""},
      {"the host answers", true, true, "C:\\数据", "C:\\数据/"},
      {"an answer ending in a backslash", true, true, "C:\\数据\\", "C:\\数据\\/"},
      {"an answer ending in a slash", true, true, "C:/数据/", "C:/数据//"},
      {"an empty answer", true, true, "", ""},
      {"a null answer", true, true, nullptr, ""},
      {"the API missing", true, false, "C:\\数据", ""},
  };
  for (const DirectoryRow& row : rows) {
    SCOPED_TRACE(row.what);
    zt::testkit::FakeHost host;
    host.Add("输出日志", 4);
    if (row.served) {
      host.Add(kApi, 1, [&host, &row](const zt::testkit::Call&) {
        return row.answer ? host.KeepText(row.answer) : 0u;
      });
    }
    if (row.initialized) {
      zt::Client().Initialize("插件密钥", host.ApiTable());
    }
    zt::DataDirectory = "旧的";
    zt::StartPlugin();
    EXPECT_EQ(zt::DataDirectory.Value(), std::string(row.kept));
    zt::DestroyApiClient();
  }
}

}  // namespace
}  // namespace zttest
