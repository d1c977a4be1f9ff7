#include "json.h"

#include <gtest/gtest.h>

#include <string>

namespace workbench {
namespace {

using Kind = JsonValue::Kind;

TEST(Json, ReadsEveryKindOfValue) {
  JsonParse p = ParseJson(" {\"a\" : [1, -2.5e3, true, false, null, \"x\"], \"b\":{}} \r\n");
  ASSERT_TRUE(p.value) << p.error.message;
  ASSERT_EQ(p.value->kind, Kind::Object);
  const JsonValue* a = p.value->Find("a");
  ASSERT_TRUE(a);
  ASSERT_EQ(a->items.size(), 6u);
  EXPECT_EQ(a->items[0].Integer(), 1);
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
  // escape starts there, so the string ends at the quote after it.
  JsonParse p = ParseJson("[\"\x95\x5C\", \"\\\"\\\\\\/\\b\\f\\n\\r\\t\", \"\\u0041\\u4e2d\", "
                          "\"落款\", \"\\ud83d\\ude00\"]");
  ASSERT_TRUE(p.value) << p.error.message << " at " << p.error.offset;
  EXPECT_EQ(p.value->items[0].text, "\x95\x5C");
  EXPECT_EQ(p.value->items[1].text, "\"\\/\b\f\n\r\t");
  EXPECT_EQ(p.value->items[2].text, "A\\u4e2d");
  EXPECT_EQ(p.value->items[3].text, "落款");
  EXPECT_EQ(p.value->items[4].text, "\\ud83d\\ude00");
}

TEST(Json, IntegersOutsideLongLongAreNotIntegers) {
  JsonParse p = ParseJson("[2147483648, -9223372036854775808, 9223372036854775808]");
  ASSERT_TRUE(p.value);
  EXPECT_EQ(p.value->items[0].Integer(), 2147483648LL);
  EXPECT_EQ(p.value->items[1].Integer(), INT64_MIN);
  EXPECT_EQ(p.value->items[2].Integer(), std::nullopt);
}

TEST(Json, FaultsNameTheirPlace) {
  struct Bad {
    std::string text;
    std::size_t offset;
    const char* message;
  };
  const Bad cases[] = {
      {"", 0, "text ends where a value is expected"},
      {"appname=x", 0, "expected a value"},
      {"{\"a\":1,}", 7, "expected a member name in double quotes"},
      {"{\"a\" 1}", 5, "expected ':' after the member name"},
      {"{\"a\":1 \"b\":2}", 7, "expected ',' or '}' after a member"},
      {"[1 2]", 3, "expected ',' or ']' after an element"},
      {"[1,]", 3, "expected a value"},
      {"01", 1, "a number must not start with 0"},
      {"1.", 2, "expected a digit after the decimal point"},
      {"1e+", 3, "expected a digit in the exponent"},
      {"-", 1, "expected a digit"},
      {"\"a\\qb\"", 3, "unknown escape after a backslash"},
      {"\"tab\there\"", 4, "control character inside a string (must be escaped)"},
      {"\"\\u12\"", 3, "\\u needs four hex digits"},
      {"\"\\ud800\"", 7, "\\u escape: high surrogate without its pair"},
      {"\"\\udc00\"", 7, "\\u escape: lone low surrogate"},
      {"\"\x81\"", 1, "not a GBK character"},
      {"\"\xFF\"", 1, "not a GBK character"},
      {"\"open", 5, "text ends inside a string"},
      {"tru", 0, "unknown word"},
      {"{} x", 3, "text continues after the end of the JSON value"},
      {std::string(300, '['), 257, "nested too deeply"},
  };
  for (const Bad& bad : cases) {
    JsonParse p = ParseJson(bad.text);
    EXPECT_FALSE(p.value) << bad.text;
    EXPECT_EQ(p.error.message, bad.message) << bad.text;
    EXPECT_EQ(p.error.offset, bad.offset) << bad.text;
  }
}

}  // namespace
}  // namespace workbench
