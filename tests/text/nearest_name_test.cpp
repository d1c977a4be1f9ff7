// The nearest of a list of names, counted in GBK characters: a two-byte
// character is one edit, and a trail byte never matches on its own.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "zt/text/nearest_name.h"

namespace {

TEST(NearestName, IsTheNameFewestCharacterEditsAwayTheEarliestOfEquals) {
  const std::vector<std::string_view> names = {"取框架QQ", "输出日志", "输出日记本", "取好友列表"};
  const struct {
    const char* name;
    const char* nearest;
  } cases[] = {
      {"输出日记", "输出日志"},    // one replaced; 输出日记本 is one added: the earlier wins
      {"取好友列", "取好友列表"},  // one left out
      {"取框架号", "取框架QQ"},    // a character for two
      {"取框架QQ", "取框架QQ"},    // a known name is its own nearest
  };
  for (const auto& c : cases) EXPECT_EQ(zt::text::NearestName(c.name, names), c.nearest) << c.name;
  EXPECT_EQ(zt::text::NearestName("输出日志", {}), "");
}

// 输 and 桎 share their trail byte ("\xCA\xE4", "\xE8\xE4"): counted in bytes,
// 桎入 would be one edit from 输入 and 输入入 two; in characters both are one,
// and the earlier wins.
TEST(NearestName, CountsWholeCharacters) {
  EXPECT_EQ(zt::text::NearestName("输入", {"输入入", "桎入"}), "输入入");
}

}  // namespace
