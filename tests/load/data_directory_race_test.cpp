// _AppStart replacing the data directory while messages go out. The host's
// answer flips between two directories that hold the same tail, so a message
// may use either one, and every message must carry the tail.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "support/temp_directory.h"
#include "zt/testhost/fake_host.h"
#include "zt/testhost/plugin_library.h"

namespace {

TEST(DataDirectoryRace, EveryMessageDuringAppStartCarriesTheTail) {
  constexpr int kMessages = 30000;
  zttest::TempDirectory dir;
  zt::testkit::FakeHost host;
  uint32_t answers[2] = {};
  for (int k = 0; k < 2; ++k) {
    const std::string d = dir.File(k == 0 ? "甲" : "乙");
    ASSERT_TRUE(CreateDirectoryA(d.c_str(), nullptr));
    ASSERT_TRUE(zttest::PutFile(d + "\\尾巴内容.ini", "[配置]\r\n内容=尾\r\n"));
    answers[k] = host.KeepText(d);
  }
  std::atomic<unsigned> asked{0};
  host.Add("取插件数据目录", 1,
           [&](const zt::testkit::Call&) -> uint64_t { return answers[asked++ % 2]; });
  zt::testkit::PluginLibrary plugin;
  ASSERT_TRUE(plugin.Loaded()) << plugin.LoadError();
  ASSERT_NE(plugin.Initialize(host.ApiTable().c_str(), "race-key"), nullptr);
  ASSERT_EQ(plugin.AppStart(), 0);

  std::atomic<bool> stop{false};
  std::thread starter([&] {
    for (unsigned n = 1; !stop; ++n) {
      plugin.AppStart();
      if (n % 1000 == 0) host.ClearCalls();
    }
  });
  int withoutTail = 0;
  zt::PluginMessage m;
  m.body = "m";
  for (int i = 0; i < kMessages; ++i) {
    const char* r = plugin.OnPluginMessage(&m);
    if (!r || std::string(r) != "m\r\n尾") ++withoutTail;
  }
  stop = true;
  starter.join();

  std::printf("[load] %d messages while _AppStart ran %u times: %d without the tail\n", kMessages,
              asked.load(), withoutTail);
  EXPECT_EQ(withoutTail, 0);
  EXPECT_GT(asked.load(), 1000u);
}

}  // namespace
