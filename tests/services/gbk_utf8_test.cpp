// zt::Gbk and zt::Utf8: UTF-8 to the host's GBK and back, strictly.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "zt/services/gbk_utf8.h"

namespace {

struct Case {
  std::string utf8;
  std::optional<std::string> gbk;  // nullopt: refused
};

// 中文, 淺 (GBK trail byte 0x5C), the euro sign (GBK 0x80 in code page 936).
const Case kToGbk[] = {
    {"", ""},
    {"abc?", "abc?"},
    {"\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},
    {"\xE6\xB7\xBA.dll", "\x9C\x5C.dll"},
    {"\xE2\x82\xAC", "\x80"},
    // Korean and an emoji: GBK has neither; a lone continuation byte and a
    // cut sequence are no UTF-8.
    {"A\xED\x95\x9C"
     "B",
     std::nullopt},
    {"x\xF0\x9F\x98\x80", std::nullopt},
    {"x\x80y", std::nullopt},
    {"\xE4\xB8", std::nullopt},
};

TEST(GbkUtf8, GbkConvertsOrRefusesNeverGuesses) {
  for (const Case& c : kToGbk) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(zt::Gbk(c.utf8), c.gbk);
    if (c.gbk) {
      EXPECT_EQ(zt::Utf8(*c.gbk), c.utf8);
    }
  }
}

TEST(GbkUtf8, Utf8RefusesBytesThatAreNoGbk) {
  // A lead byte at the end, and one before a byte that cannot trail.
  for (const std::string& gbk : {std::string("\xD6"), std::string("\xD6\x20")}) {
    EXPECT_EQ(zt::Utf8(gbk), std::nullopt) << testing::PrintToString(gbk);
  }
}

}  // namespace
