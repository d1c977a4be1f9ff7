// JSON string escaping of GBK texts, and the last-character walk: both must
// tell a double-byte character from the bytes it is made of.
#include <gtest/gtest.h>

#include <string>

#include "zt/text/json_escape.h"
#include "zt/text/text.h"

namespace {

TEST(JsonEscape, EscapesByCharacterSoEveryResultIsAStringBody) {
  const struct {
    const char* what;
    std::string in, expected;
  } cases[] = {
      {"empty", "", ""},
      {"backslash and quote", "\\\"", "\\\\\\\""},
      {"line breaks", "\r\n", "\\r\\n"},
      {"a backslash n stays two characters", "\\n", "\\\\n"},
      {"tab", "a\tb", "a\\tb"},
      {"other control characters", std::string("\x01\x1F\0", 3), "\\u0001\\u001f\\u0000"},
      {"DEL and space are no control characters", "\x7F ", "\x7F "},
      {"trail byte 0x5C stays single", "\xB6\\", "\xB6\\"},
      {"quote after a double-byte character", "\xD6\xD0\"", "\xD6\xD0\\\""},
      {"the euro sign then a quote", "10\x80\"", "10\x80\\\""},
      {"the euro sign then a line break", "\x80\r\n", "\x80\\r\\n"},
      {"the euro sign then a backslash", "\x80\\", "\x80\\\\"},
      {"a lone lead byte before a quote", "\xB6\"", "\\ufffd\\\""},
      {"a lone lead byte before CR", "\xB6\r", "\\ufffd\\r"},
      {"a lone lead byte last", "a\xB6", "a\\ufffd"},
      {"0xFF is a byte of its own", "\xFF\"", "\xFF\\\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zt::text::JsonEscape(c.in), c.expected) << c.what;
  }
}

TEST(LastChar, IsFoundByWalkingFromTheStart) {
  const struct {
    std::string in, expected;
  } cases[] = {
      {"", ""},
      {"]", "]"},
      {"ab]", "]"},
      {"\xE9\x5D", "\xE9\x5D"},  // 閉: its trail byte is "]"
      {"a\xE9\x5D", "\xE9\x5D"},
      {"\x80]", "]"},
      {"\xE9\x5D]", "]"},
      {"a\xB6", "\xB6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zt::text::LastChar(c.in), c.expected) << c.in;
  }
}

}  // namespace
