#include "hostcore/json.h"

#include <gtest/gtest.h>

#include <string>

namespace zt::hostcore {
namespace {

using Kind = JsonValue::Kind;

TEST(Json, ReadsEveryKindOfValue) {
  JsonParse p = ParseJson(" {\"a\" : [1, -2.5e3, true, false, null, \"x\"], \"b\":{}} \r\n");
  // ASSERT ends the test on a failed parse, since the lines below dereference the optional.
  ASSERT_TRUE(p.value) << p.error.message;
  ASSERT_EQ(p.value->kind, Kind::Object);
  const JsonValue* a = p.value->Find("a");
  ASSERT_TRUE(a);
  ASSERT_EQ(a->items.size(), 6u);
  EXPECT_EQ(a->items[0].Integer(), 1);
  // A number keeps its spelling, and Integer() gives nothing for this one although -2.5e3 equals
  // the whole number -2500.
  EXPECT_EQ(a->items[1].text, "-2.5e3");
  EXPECT_EQ(a->items[1].Integer(), std::nullopt);
  EXPECT_TRUE(a->items[2].boolean);
  EXPECT_EQ(a->items[3].kind, Kind::Bool);
  EXPECT_FALSE(a->items[3].boolean);
  EXPECT_EQ(a->items[4].kind, Kind::Null);
  EXPECT_EQ(a->items[5].text, "x");
  EXPECT_EQ(p.value->Find("b")->kind, Kind::Object);
  EXPECT_EQ(p.value->Find("c"), nullptr);
}

TEST(Json, StringsAreGbkAndEscapesResolve) {
  // 0x95 0x5C is one GBK character whose second byte is a backslash: no
  // escape starts there, so the string ends at the quote after it. 0x80 is
  // the code page's one-byte euro sign.
  JsonParse p = ParseJson(
      "[\"\x95\x5C\", \"\\\"\\\\\\/\\b\\f\\n\\r\\t\", \"\\u0041\\u4e2d\", "
      "\"落款\", \"10\x80\"]");
  ASSERT_TRUE(p.value) << p.error.message << " at " << p.error.offset;
  EXPECT_EQ(p.value->items[0].text, "\x95\x5C");
  EXPECT_EQ(p.value->items[1].text, "\"\\/\b\f\n\r\t");
  EXPECT_EQ(p.value->items[2].text, "A中");
  EXPECT_EQ(p.value->items[3].text, "落款");
  EXPECT_EQ(p.value->items[4].text, "10\x80");
}

TEST(Json, MembersKeepTheirOrderAndRepeatedKeysAreListedWithTheirObject) {
  JsonParse p = ParseJson("{\"z\":1,\"a\":{\"k\":1,\"名\":2,\"k\":3},\"z\":4}");
  ASSERT_TRUE(p.value);
  ASSERT_EQ(p.value->members.size(), 3u);
  EXPECT_EQ(p.value->members[0].first, "z");
  EXPECT_EQ(p.value->members[1].first, "a");
  // Both z members are kept, and Find returns the first, 1 rather than 4.
  EXPECT_EQ(p.value->Find("z")->text, "1");
  ASSERT_EQ(p.repeatedKeys.size(), 2u);
  EXPECT_EQ(p.repeatedKeys[0].path, "a");
  EXPECT_EQ(p.repeatedKeys[0].key, "k");
  EXPECT_EQ(p.repeatedKeys[1].path, "");
  EXPECT_EQ(p.repeatedKeys[1].key, "z");
}

TEST(Json, ControlBytesInsideStringsAreKeptAndListed) {
  JsonParse p = ParseJson("{\"名\":\"a\tb\",\"c\":\"\x01\"}");
  ASSERT_TRUE(p.value) << p.error.message;
  EXPECT_EQ(p.value->Find("名")->text, "a\tb");
  EXPECT_EQ(p.value->Find("c")->text, "\x01");
  // Byte 8 is the tab: the brace, the key with its quotes and two GBK bytes, the colon, the
  // opening quote and the letter a fill bytes 0 to 7. The 0x01 is byte 17.
  EXPECT_EQ(p.rawControls, (std::vector<std::size_t>{8, 17}));
}

TEST(Json, IntegersOutsideLongLongAreNotIntegers) {
  JsonParse p = ParseJson("[2147483648, -9223372036854775808, 9223372036854775808]");
  ASSERT_TRUE(p.value);
  EXPECT_EQ(p.value->items[0].Integer(), 2147483648LL);
  EXPECT_EQ(p.value->items[1].Integer(), INT64_MIN);
  // One past the largest long long, 9223372036854775807.
  EXPECT_EQ(p.value->items[2].Integer(), std::nullopt);
}

// Offsets count bytes of the GBK text, past double-byte characters and
// past control bytes the reader had to escape.
TEST(Json, FaultsNameTheirPlace) {
  struct Bad {
    std::string text;
    std::size_t offset;
    const char* message;
  };
  // Offsets start at 0. In the case with 中 that character fills bytes 2 and 3, so the stray 2 is
  // byte 9; the tab in the next case is one byte, so there it is byte 8. Of the 300 brackets the
  // first 256 pass, and the fault is at the next one, offset 256.
  const Bad cases[] = {
      {"", 0,
       "syntax error while parsing value - unexpected end of input; expected '[', '{', or "
       "a literal"},
      {"appname=x", 0, "syntax error while parsing value - invalid literal; last read: 'a'"},
      {"{\"a\":1,}", 7,
       "syntax error while parsing object key - unexpected '}'; expected string "
       "literal"},
      {"[\"中\", 1 2]", 9,
       "syntax error while parsing array - unexpected number literal; "
       "expected ']'"},
      {"[\"\t\", 1 2]", 8,
       "syntax error while parsing array - unexpected number literal; "
       "expected ']'"},
      {"\"a\\qb\"", 3,
       "syntax error while parsing value - invalid string: forbidden character "
       "after backslash; last read: '\"a\\q'"},
      {"{\"名\":\"落\x81\"}", 9, "not a GBK character"},
      {"\"\xFF\"", 1, "not a GBK character"},
      {"\"\xA1", 1, "not a GBK character"},
      {std::string(300, '['), 256, "nested too deeply"},
  };
  for (const Bad& bad : cases) {
    JsonParse p = ParseJson(bad.text);
    EXPECT_FALSE(p.value) << bad.text;
    EXPECT_EQ(p.error.message, bad.message) << bad.text;
    EXPECT_EQ(p.error.offset, bad.offset) << bad.text;
  }
}

}  // namespace
}  // namespace zt::hostcore
