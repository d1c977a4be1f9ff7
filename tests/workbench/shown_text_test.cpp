#include "hostcore/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zt::hostcore {
namespace {

const std::string kKey = "3fafd5c6a1b2c3d4e5f60718293a4b5c";

TEST(ShownText, ControlBytesAreEscapedAndTheKeyMaskedAsATerminalWouldShowIt) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain \xD6\xD0\xCE\xC4 C:\\dir \"q\" \x80", "plain \xD6\xD0\xCE\xC4 C:\\dir \"q\" \x80"},
      {"a\x1B[31mb\tc\rd\x7F\x01", "a\\x1B[31mb\\tc\\rd\\x7F\\x01"},
      {"x" + kKey.substr(0, 7) + "\x1B[m" + kKey.substr(7, 7) + "\x1B[m" + kKey.substr(14) + "y",
       "x<plug-in key>y"},
      {kKey.substr(0, 7) + "_\b" + kKey.substr(7, 7) + "_\b" + kKey.substr(14), "<plug-in key>"},
      // Seven characters are no key: the bytes between them are shown.
      {kKey.substr(0, 7) + "\x1B[m" + "zz", kKey.substr(0, 7) + "\\x1B[mzz"},
  };
  KeyMask mask(kKey);
  for (const Case& c : cases) EXPECT_EQ(Shown(c.text, mask), c.shown) << c.text;
}

TEST(ShownText, QuotedTextsEscapeQuotesBackslashesAndStrayBytesAndStopAtACharacter) {
  const std::string text = "a\"b\\c\x80\n\xD6\xD0\xCE\xC4";
  std::string out;
  EXPECT_EQ(AppendShown(out, text, 0, text.size(), {}, Escapes::kQuoted), text.size());
  EXPECT_EQ(out, "a\\\"b\\\\c\\x80\\n\xD6\xD0\xCE\xC4");
  out.clear();
  // The limit 8 falls between the two bytes at 7 and 8, so the character is finished and 9
  // returned.
  EXPECT_EQ(AppendShown(out, text, 0, 8, {}, Escapes::kQuoted), 9u);
  EXPECT_EQ(out, "a\\\"b\\\\c\\x80\\n\xD6\xD0");
  out.clear();
  // The hidden span from 2 to 5 begins before the limit 3, so its marker goes in whole and 5 is
  // returned; kControls leaves the quote unescaped.
  EXPECT_EQ(AppendShown(out, text, 1, 3, {{2, 5}}, Escapes::kControls), 5u);
  EXPECT_EQ(out, "\"<plug-in key>");
}

}  // namespace
}  // namespace zt::hostcore
