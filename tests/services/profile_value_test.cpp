// The profile value rules on their own: what to write for a value so that a
// read gives it back, checked against the model of the read.
#include <gtest/gtest.h>

#include <string>

#include "zt/services/profile_value.h"

namespace {

struct ValueCase {
  const char* what;
  std::string value;
  std::string written;
};

const ValueCase kValues[] = {
    {"plain", "尾巴", "尾巴"},
    {"a blank inside", "a b", "a b"},
    {"a quote inside", "说\"好\"的", "说\"好\"的"},
    {"empty", "", ""},
    {"blanks at both ends", "  two blanks before and after  ",
     "\"  two blanks before and after  \""},
    {"a blank at the end", "end blank ", "\"end blank \""},
    {"a tab first", "\tfirst", "\"\tfirst\""},
    {"double quotes around", "\"quoted\"", "\"\"quoted\"\""},
    {"single quotes around", "'single'", "\"'single'\""},
    {"Chinese in quotes", "\"天道酬勤\"", "\"\"天道酬勤\"\""},
    {"a quote at one end only", "'x", "\"'x\""},
    {"one quote", "\"", "\"\"\""},
    {"a vertical tab at the end", "a\v", "\"a\v\""},
    {"0x1A at the start",
     "\x1a"
     "a",
     "\"\x1a"
     "a\""},
    {"only blanks", "   ", "\"   \""},
    {"a control byte that is no blank", "a\x01", "a\x01"},
    {"a GBK trail byte 0x5C at the end", "\xB6\x5C", "\xB6\x5C"},
};

TEST(ProfileValue, WhatIsWrittenReadsBackAsTheValue) {
  for (const ValueCase& c : kValues) {
    const std::string written = zt::ProfileValueToWrite(c.value);
    EXPECT_EQ(written, c.written) << c.what;
    EXPECT_EQ(zt::ProfileValueAsRead(written), c.value) << c.what;
  }
}

TEST(ProfileValue, TheReadDropsBlanksAndOnePairOfQuotes) {
  EXPECT_EQ(zt::ProfileValueAsRead("  \" a \"  "), " a ");
  EXPECT_EQ(zt::ProfileValueAsRead("\"\"q\"\""), "\"q\"");
  EXPECT_EQ(zt::ProfileValueAsRead("'v'"), "v");
  EXPECT_EQ(zt::ProfileValueAsRead("\"v'"), "\"v'");
  EXPECT_EQ(zt::ProfileValueAsRead("\"v"), "\"v");
  EXPECT_EQ(zt::ProfileValueAsRead("\t\v\f\x1a v \r"), "v");
  EXPECT_EQ(zt::ProfileValueAsRead(" \t "), "");
}

}  // namespace
