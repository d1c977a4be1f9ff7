// The tail's stored form on one profile line and its display form.
#include <gtest/gtest.h>

#include <string>

#include "tail/tail_form.h"

namespace {

struct FormCase {
  const char* what;
  std::string display;
  std::string stored;
};

// Each display form is stored as given, and the stored form loads back as it.
const FormCase kRoundTrips[] = {
    {"no line break", "尾巴", "尾巴"},
    {"two lines", "谢谢\r\n再见", "谢谢\\n再见"},
    {"empty lines", "\r\n\r\na\r\n", "\\n\\na\\n"},
    {"a backslash is no escape", "C:\\路径\\", "C:\\路径\\"},
    {"backslash before a line break", "a\\\r\nb", "a\\\\nb"},
    {"GBK trail byte 0x5C before n", "\xB6\x5Cn", "\xB6\x5Cn"},
    {"trail byte 0x5C before a line break", "\xB6\x5C\r\n", "\xB6\x5C\\n"},
    {"the euro sign 0x80 before a line break", "谢谢\x80\r\n再见", "谢谢\x80\\n再见"},
    {"the euro sign 0x80 before backslash n", "\x80\\", "\x80\\"},
    {"empty", "", ""},
};

TEST(TailForm, DisplayAndStoredFormsCorrespond) {
  for (const FormCase& c : kRoundTrips) {
    EXPECT_EQ(zt::ToStoredForm(c.display), c.stored) << c.what;
    EXPECT_EQ(zt::ToDisplayForm(c.stored), c.display) << c.what;
  }
}

// Stored values as any file may hold them, and what they load as.
TEST(TailForm, EveryStoredBackslashNLoadsAsALineBreak) {
  EXPECT_EQ(zt::ToDisplayForm("第一行\\n第二行"), "第一行\r\n第二行");
  EXPECT_EQ(zt::ToDisplayForm("a\\\\nb"), "a\\\r\nb");
  EXPECT_EQ(zt::ToDisplayForm("\\N\\r\\t"), "\\N\\r\\t");
  // Typed literally, backslash n cannot be kept: it comes back a line break.
  EXPECT_EQ(zt::ToDisplayForm(zt::ToStoredForm("a\\nb")), "a\r\nb");
}

TEST(TailForm, LoneLineBreaksAreStoredAsLineBreaksSoNothingAfterThemIsLost) {
  const FormCase cases[] = {
      {"lone LF", "a\nb", "a\\nb"},
      {"lone CR", "a\rb", "a\\nb"},
      {"LF CR is two breaks", "a\n\rb", "a\\n\\nb"},
      {"CR CR LF", "a\r\r\nb", "a\\n\\nb"},
      {"lone breaks at the ends", "\ra\n", "\\na\\n"},
      {"after a double-byte character", "尾\n巴\r", "尾\\n巴\\n"},
      {"after the euro sign 0x80", "\x80\r\x80\n", "\x80\\n\x80\\n"},
      {"after a lead byte without its trail byte", "\xB6\r\n\xB6\n", "\xB6\\n\xB6\\n"},
  };
  for (const FormCase& c : cases) {
    const std::string stored = zt::ToStoredForm(c.display);
    EXPECT_EQ(stored, c.stored) << c.what;
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos) << c.what;
  }
}

}  // namespace
