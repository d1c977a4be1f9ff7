// A function announced under one of the host's other entry keys lands in the
// record under that key and no other; keys not announced stay 0.
#include <gtest/gtest.h>

#include <string>

#include "zt/sdk/plugin_record.h"

namespace {

std::string Rendered(const zt::Plugin& plugin) {
  const zt::PluginRecord rendered = zt::RenderPluginRecord(plugin, {}, {});
  EXPECT_TRUE(rendered.refusals.empty());
  return rendered.record;
}

zt::Plugin Declared() { return zt::Plugin("入口", "我", "1.0", "说明", zt::LiteralCharset::kGbk); }

TEST(AnnouncedEntries, EachAddressLandsUnderItsOwnKey) {
  zt::Plugin plugin = Declared();
  plugin.Announce(zt::HostEntry::friendmsaddres, 1)
      .Announce(zt::HostEntry::groupmsaddres, 2)
      .Announce(zt::HostEntry::eventmsaddres, 3)
      .Announce(zt::HostEntry::ChannelFunc, 4)
      .Announce(zt::HostEntry::getticketaddres, -5)
      .Announce(zt::HostEntry::getvefcodeaddres, 6);
  const std::string record = Rendered(plugin);
  EXPECT_NE(record.find("\"getticketaddres\":-5,\"getvefcodeaddres\":6,"), std::string::npos)
      << record;
  EXPECT_NE(record.find("\"friendmsaddres\":1,\"groupmsaddres\":2,\"ChannelFunc\":4,"
                        "\"eventmsaddres\":3,"),
            std::string::npos)
      << record;
}

TEST(AnnouncedEntries, KeysNotAnnouncedStayZero) {
  zt::Plugin plugin = Declared();
  plugin.Announce(zt::HostEntry::groupmsaddres, 77);
  const std::string record = Rendered(plugin);
  EXPECT_NE(record.find("\"getticketaddres\":0,\"getvefcodeaddres\":0,"), std::string::npos)
      << record;
  EXPECT_NE(record.find("\"friendmsaddres\":0,\"groupmsaddres\":77,\"ChannelFunc\":0,"
                        "\"eventmsaddres\":0,"),
            std::string::npos)
      << record;
  // Announced again, the later address stands.
  plugin.Announce(zt::HostEntry::groupmsaddres, 0);
  EXPECT_NE(Rendered(plugin).find("\"groupmsaddres\":0,"), std::string::npos);
}

}  // namespace
