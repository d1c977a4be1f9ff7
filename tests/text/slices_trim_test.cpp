// Byte-wise slices, compare and the character-wise trim.
#include <gtest/gtest.h>

#include <string>

#include "zt/text/text.h"

namespace {

const std::string kZhongWen = "\xD6\xD0\xCE\xC4";  // 中文, four bytes
const std::string kFullWidthSpace = "\xA1\xA1";

TEST(Slices, CountBytesAndCutDoubleByteCharacters) {
  EXPECT_EQ(zt::text::Left(kZhongWen, 3), "\xD6\xD0\xCE");
  EXPECT_EQ(zt::text::Left("abc", 0), "");
  EXPECT_EQ(zt::text::Left("abc", -2), "");
  EXPECT_EQ(zt::text::Left("abc", 10), "abc");
  EXPECT_EQ(zt::text::Right(kZhongWen, 3), "\xD0\xCE\xC4");
  EXPECT_EQ(zt::text::Right("abc", 0), "");
  EXPECT_EQ(zt::text::Right("abc", 10), "abc");
  EXPECT_EQ(zt::text::Middle("abcdef", 2, 3), "bcd");
  EXPECT_EQ(zt::text::Middle("abcdef", 5, 10), "ef");
  EXPECT_EQ(zt::text::Middle("abcdef", 6, 1), "f");
  EXPECT_EQ(zt::text::Middle("abcdef", 7, 1), "");
  EXPECT_EQ(zt::text::Middle("abcdef", 0, 3), "");
  EXPECT_EQ(zt::text::Middle("abcdef", 2, 0), "");
  EXPECT_EQ(zt::text::Middle("", 1, 1), "");
}

TEST(Compare, UnsignedByteOrderAndEmptyFirst) {
  EXPECT_EQ(zt::text::Compare("", ""), 0);
  EXPECT_EQ(zt::text::Compare(zt::text::FromC(nullptr), ""), 0);
  EXPECT_LT(zt::text::Compare("", "a"), 0);
  EXPECT_GT(zt::text::Compare("a", ""), 0);
  EXPECT_LT(zt::text::Compare("ab", "abc"), 0);
  EXPECT_EQ(zt::text::Compare(kZhongWen, kZhongWen), 0);
  EXPECT_GT(zt::text::Compare("\x80", "a"), 0);  // a lead byte sorts after ASCII
  EXPECT_LT(zt::text::Compare("a\x7F", "a\x80"), 0);
}

TEST(Trim, RemovesOnlySpacesAndFullWidthSpaces) {
  const struct {
    std::string in, expected;
  } cases[] = {
      {"  ab  ", "ab"},
      {kFullWidthSpace + "ab" + kFullWidthSpace, "ab"},
      {" " + kFullWidthSpace + " a b " + kFullWidthSpace + " ", "a b"},
      {"ab\t", "ab\t"},
      {"\r\nab", "\r\nab"},
      {"   ", ""},
      {kFullWidthSpace + kFullWidthSpace, ""},
      {"", ""},
      // 啊 (B0 A1) then a lone A1: not a full-width space, a cut-off lead byte.
      {"\xB0\xA1\xA1", "\xB0\xA1"},
      {"ab \xB6", "ab"},
      {"\xB6", ""},
      // A lead byte before a blank stands alone: it is cut with the blanks at
      // the end, and kept inside.
      {"a\xB6 \xB6 ", "a"},
      {"a\xB6 b", "a\xB6 b"},
      {"a\x80", "a\x80"},
      {kZhongWen, kZhongWen},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zt::text::Trim(c.in), c.expected) << c.in;
  }
}

TEST(TextBuilder, AppendsPiecesInOrderAndClears) {
  zt::text::TextBuilder b;
  EXPECT_EQ(b.Take(), "");
  b.Append("a", std::string("bc"), std::string_view(kZhongWen));
  b.Append("");
  EXPECT_EQ(b.Take(), "abc" + kZhongWen);
  EXPECT_EQ(b.Take(), "abc" + kZhongWen);  // taking leaves the text in place
  b.Clear();
  EXPECT_EQ(b.Take(), "");
}

}  // namespace
