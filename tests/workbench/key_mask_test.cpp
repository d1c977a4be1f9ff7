#include "key_mask.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace workbench {
namespace {

const std::string kKey = "3fafd5c6a1b2c3d4e5f60718293a4b5c";

TEST(KeyMask, HidesTheKeyAndEveryLongEnoughPieceOfIt) {
  struct Case {
    std::string text;
    std::string masked;
  };
  const Case cases[] = {
      {"a" + kKey + "b", "a<plug-in key>b"},
      {kKey + kKey, "<plug-in key>"},
      {"upper " + std::string("3FAFD5C6A1B2"), "upper <plug-in key>"},
      {"head " + kKey.substr(0, 8), "head <plug-in key>"},
      {kKey.substr(24) + " tail", "<plug-in key> tail"},
      {"short " + kKey.substr(3, 7), "short " + kKey.substr(3, 7)},
      {"no key here 0x0000ABCD", "no key here 0x0000ABCD"},
      {"", ""},
  };
  KeyMask mask(kKey);
  for (const Case& c : cases) EXPECT_EQ(mask.Masked(c.text), c.masked) << c.text;
  EXPECT_EQ(KeyMask().Masked(kKey), kKey);
}

TEST(KeyMask, ExcerptEdgesMoveOutOfTheKey) {
  KeyMask mask(kKey);
  const std::string text = "not json " + kKey + " and more";
  EXPECT_EQ(mask.EndOutside(text, 40), 9 + kKey.size());
  EXPECT_EQ(mask.StartOutside(text, 20), 9u);
  EXPECT_EQ(mask.EndOutside(text, 5), 5u);
  EXPECT_EQ(mask.StartOutside(text, 9 + kKey.size()), 9 + kKey.size());
}

TEST(KeyMask, JsonStringsCarryingTheKeyOnlyOnceReadAreHidden) {
  struct Case {
    std::string json;
    std::string masked;
  };
  std::string escaped;  // 12 characters of the key as \u escapes
  for (char c : kKey.substr(0, 12)) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
    escaped += escape;
  }
  const Case cases[] = {
      {"{\"a\":\"" + escaped + "\",\"b\":1}", "{\"a\":\"<plug-in key>\",\"b\":1}"},
      {"{\"" + escaped + "\":0}", "{\"<plug-in key>\":0}"},
      {"{\"a\":\"" + escaped.substr(0, 42) + "\"}", "{\"a\":\"" + escaped.substr(0, 42) + "\"}"},
      // Escapes that stay as written: a quote, a backslash, a character past ASCII.
      {"{\"a\":\"x\\\"\\\\\\u4e2d\"}", "{\"a\":\"x\\\"\\\\\\u4e2d\"}"},
      // 0x5C as the trail byte of a GBK character is no escape.
      {"{\"a\":\"\x95\\\",\"k\":\"" + escaped + "\"}", "{\"a\":\"\x95\\\",\"k\":\"<plug-in key>\"}"},
      {"{\"a\":\"" + escaped, "{\"a\":\"<plug-in key>"},
      {"not json " + kKey, "not json <plug-in key>"},
      {"{\"k\":\"x" + kKey + "y\"}", "{\"k\":\"x<plug-in key>y\"}"},
  };
  KeyMask mask(kKey);
  for (const Case& c : cases) EXPECT_EQ(mask.MaskedJson(c.json), c.masked) << c.json;
}

}  // namespace
}  // namespace workbench
