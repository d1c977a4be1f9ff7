#include "hostcore/utf8_suspect.h"

#include <gtest/gtest.h>

#include <string>

namespace zt::hostcore {
namespace {

// Literals here are GBK; u8 ones UTF-8, as a plug-in's slip hands them over.
TEST(Utf8Suspect, FlagsUtf8OfTwoCharactersOrMoreAndNotTheGbkOfRealText) {
  const struct {
    std::string text;
    bool flagged;
  } cases[] = {
      {u8"你好", true},
      {u8"插件已启动：C:\\数据", true},
      {u8"好", false},                      // one multi-byte sequence only
      {u8"ab", false},                      // ASCII is the same in both
      {"你好", false},                      // GBK, which is no UTF-8
      {"朱镕基说：你好", false},            // 镕 lies outside GB2312, but the bytes are no UTF-8
      {"\xC3\x80\xC3\x81", true},           // two sequences, read as GBK outside GB2312
      {"\xE0\x80\x80\xE4\xBD\xA0", false},  // an overlong form
      {"\xED\xA0\x80\xE4\xBD\xA0", false},  // a surrogate
      {"\xF4\x90\x80\x80\xE4\xBD\xA0", false},  // past U+10FFFF
      {"\xE4\xBD\xA0\xE5\xA5", false},          // cut off inside a sequence
  };
  for (const auto& c : cases) EXPECT_EQ(LooksLikeUtf8(c.text), c.flagged) << c.text;
}

// A pair that reads as GB2312 all through: "汉字" in UTF-8 is E6 B1 89 E5 AD
// 97, read as GBK E6B1 89E5 AD97, and 89E5 lies outside GB2312.
TEST(Utf8Suspect, TheFindingQuotesTheTextAsMeantAndNamesTheFix) {
  const std::string said = Utf8Suspect("输出日志's argument 0", u8"汉字");
  EXPECT_NE(said.find("输出日志's argument 0 looks like UTF-8 (\"汉字\" read so)"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("zt::Gbk"), std::string::npos);
  EXPECT_NE(said.find("-fexec-charset=GBK"), std::string::npos);
  EXPECT_EQ(Utf8Suspect("x", "汉字"), "");
}

}  // namespace
}  // namespace zt::hostcore
