// GBK and UTF-8 to UTF-16 and back, lossy and strict, on the system's own
// tables.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "zt/services/code_page.h"

namespace {

// 中文 and 淺 (trail byte 0x5C) in GBK.
const std::string kZhongWen = "\xD6\xD0\xCE\xC4";
const std::string kQian = "\x9C\x5C";

struct NarrowCase {
  std::wstring wide;
  std::optional<std::string> strict;  // nullopt: a character GBK lacks
  std::string lossy;
};

const NarrowCase kNarrowCases[] = {
    {L"", "", ""},
    {L"abc", "abc", "abc"},
    {L"\u4E2D\u6587", kZhongWen, kZhongWen},
    {L"\u6DFA.dll", kQian + ".dll", kQian + ".dll"},
    // A '?' typed is no loss.
    {L"A?B", "A?B", "A?B"},
    // Korean and an emoji (a surrogate pair): GBK has neither.
    {L"A\uD55CB", std::nullopt, "A?B"},
    {L"x\U0001F600", std::nullopt, "x??"},  // one "?" for each half of the pair
    {L"x\xD800y", std::nullopt, "x?y"},
};

TEST(CodePage, NarrowStrictlyReportsWhatGbkLacks) {
  for (const NarrowCase& c : kNarrowCases) {
    SCOPED_TRACE(testing::PrintToString(zt::Narrow(c.wide, zt::kUtf8CodePage)));
    EXPECT_EQ(zt::NarrowStrictly(c.wide), c.strict);
    EXPECT_EQ(zt::Narrow(c.wide), c.lossy);
  }
}

// Where the system would put a look-alike (best fit) or its default
// character, the strict form refuses: what comes back always widens to the
// text it was given.
TEST(CodePage, NarrowStrictlyNeverGivesALookAlike) {
  for (wchar_t c = 0x80; c < 0x3000; ++c) {
    const std::wstring wide(1, c);
    const std::optional<std::string> strict = zt::NarrowStrictly(wide);
    if (strict) {
      EXPECT_EQ(zt::Widen(*strict), wide) << "U+" << std::hex << static_cast<int>(c);
    } else {
      EXPECT_NE(zt::Widen(zt::Narrow(wide)), wide) << "U+" << std::hex << static_cast<int>(c);
    }
  }
}

TEST(CodePage, WidenStrictlyRefusesWhatIsNoCharacter) {
  EXPECT_EQ(zt::WidenStrictly(""), std::wstring());
  EXPECT_EQ(zt::WidenStrictly(kZhongWen), L"\u4E2D\u6587");
  EXPECT_EQ(zt::WidenStrictly(kQian), L"\u6DFA");
  EXPECT_EQ(zt::WidenStrictly("\x80"), L"\u20AC");      // the euro sign of code page 936
  EXPECT_EQ(zt::WidenStrictly("a\xD6"), std::nullopt);  // a lead byte at the end
  EXPECT_EQ(zt::WidenStrictly("\xFF"), std::nullopt);
  EXPECT_EQ(zt::Widen("a\xD6"
                      "b")
                .substr(0, 1),
            L"a");
}

TEST(CodePage, OtherCodePagesByName) {
  const std::string utf8 = "\xE4\xB8\xAD\xF0\x9F\x98\x80";  // 中 and the emoji in UTF-8
  EXPECT_EQ(zt::Widen(utf8, zt::kUtf8CodePage), L"\u4E2D\U0001F600");
  EXPECT_EQ(zt::Narrow(L"\u4E2D\U0001F600", zt::kUtf8CodePage), utf8);
  EXPECT_EQ(zt::NarrowStrictly(L"\u4E2D\U0001F600", zt::kUtf8CodePage), utf8);
  EXPECT_EQ(zt::NarrowStrictly(L"x\xD800", zt::kUtf8CodePage), std::nullopt);
  EXPECT_EQ(zt::WidenStrictly("\xE4\xB8", zt::kUtf8CodePage), std::nullopt);
}

}  // namespace
