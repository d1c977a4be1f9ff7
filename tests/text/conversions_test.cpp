// Number parsing and printing, and the full-width folding behind the parse.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "zt/text/text.h"

namespace {

TEST(ToInt32, Cases) {
  const struct {
    std::string in;
    int32_t expected;
  } cases[] = {
      {" 12abc", 12},
      {"\xA3\xAD\xA3\xB1\xA3\xB2", -12},  // full-width minus, one, two
      {"\xA1\xA1\xA3\xAB"
       "7",
       7},  // full-width space and plus
      {"0x1F", 0},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"--5", 0},
      {"- 5", 0},
      {"\t\n\v\f\r +42", 42},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483648", std::numeric_limits<int32_t>::min()},
      {"4294967295", -1},
      {"3000000000", static_cast<int32_t>(3000000000u)},
      {"4294967296", 0},
      {"1,000", 1},
      {"\xD6\xD0"
       "5",
       0},  // other double-byte characters are not blanks
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zt::text::ToInt32(c.in), c.expected) << c.in;
  }
}

TEST(ToInt64, WrapsIn64Bits) {
  EXPECT_EQ(zt::text::ToInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(zt::text::ToInt64("18446744073709551615"), -1);
  EXPECT_EQ(zt::text::ToInt64("4294967296"), int64_t{4294967296});
  EXPECT_EQ(zt::text::ToInt64("\xA3\xAD\xA3\xB3"), -3);
  EXPECT_EQ(zt::text::ToInt64(""), 0);
}

TEST(ToText, SignedDecimal) {
  EXPECT_EQ(zt::text::ToText(int32_t{-5}), "-5");
  EXPECT_EQ(zt::text::ToText(int32_t{0}), "0");
  EXPECT_EQ(zt::text::ToText(std::numeric_limits<int32_t>::min()), "-2147483648");
  EXPECT_EQ(zt::text::ToText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(zt::text::ToText(int64_t{4294967296}), "4294967296");
}

TEST(FullWidthToAscii, FoldsOnlyTheListedForms) {
  EXPECT_EQ(zt::text::FullWidthToAscii("\xA3\xA1\xA3\xC1\xA3\xFE"), "!A~");
  EXPECT_EQ(zt::text::FullWidthToAscii("\xA1\xA1\xA1\xAB\xA1\xEE\xA1\xEF"), " ~**");
  EXPECT_EQ(zt::text::FullWidthToAscii("\xD6\xD0\xA1\xA2x"), "\xD6\xD0\xA1\xA2x");
  // A3 as a trail byte is not the start of a full-width form.
  EXPECT_EQ(zt::text::FullWidthToAscii("\xB0\xA3\xB1"), "\xB0\xA3\xB1");
  EXPECT_EQ(zt::text::FullWidthToAscii("a\xA3"), "a\xA3");
  EXPECT_EQ(zt::text::FullWidthToAscii("\xA3\xFF\xA3\xA0"), "\xA3\xFF\xA3\xA0");
}

TEST(CharFromCode, LowByteOrEmpty) {
  EXPECT_EQ(zt::text::CharFromCode(65), "A");
  EXPECT_EQ(zt::text::CharFromCode(0x141), "A");
  EXPECT_EQ(zt::text::CharFromCode(0xB6), "\xB6");
  EXPECT_EQ(zt::text::CharFromCode(0), "");
  EXPECT_EQ(zt::text::CharFromCode(256), "");
}

TEST(FromC, NullIsEmpty) {
  EXPECT_EQ(zt::text::FromC(nullptr), "");
  EXPECT_EQ(zt::text::FromC("\xD6\xD0"), "\xD6\xD0");
}

}  // namespace
