#include "enabled_plugin.h"

#include <gtest/gtest.h>

namespace loadtest {

EnabledPlugin::EnabledPlugin() {
  EXPECT_TRUE(plugin_.Loaded()) << plugin_.LoadError();
  // One kept text for every answer, so repeated enabling allocates nothing
  // on the host's side.
  const uint32_t directory = host_.KeepText(dir_.Path());
  host_.Add("取插件数据目录", 1, [directory](const zthost::Call&) -> uint64_t { return directory; });
  const std::string table = host_.ApiTable();
  EXPECT_NE(plugin_.Initialize(table.c_str(), "load-key"), nullptr);
  EXPECT_EQ(plugin_.AppStart(), 0);
}

void EnabledPlugin::StoreTail(const std::string& stored) const {
  WritePrivateProfileStringA("配置", "内容", stored.c_str(), ProfilePath().c_str());
}

Result EnabledPlugin::Send(const char* body) const {
  zthost::Message m;
  m.body = body;
  const char* r = plugin_.OnPluginMessage(&m);
  return r ? Result(r) : std::nullopt;
}

}  // namespace loadtest
