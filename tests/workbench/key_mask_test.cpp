#include "hostcore/key_mask.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zt::hostcore {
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
      {"{\"a\":\"\x95\\\",\"k\":\"" + escaped + "\"}",
       "{\"a\":\"\x95\\\",\"k\":\"<plug-in key>\"}"},
      {"{\"a\":\"" + escaped, "{\"a\":\"<plug-in key>"},
      {"not json " + kKey, "not json <plug-in key>"},
      {"{\"k\":\"x" + kKey + "y\"}", "{\"k\":\"x<plug-in key>y\"}"},
  };
  KeyMask mask(kKey);
  for (const Case& c : cases) EXPECT_EQ(mask.MaskedJson(c.json), c.masked) << c.json;
}

// The key with `between` after every 7 of its characters.
std::string Interleaved(const std::string& between) {
  std::string out;
  for (std::size_t at = 0; at < kKey.size(); at += 7)
    out += (at ? between : "") + kKey.substr(at, 7);
  return out;
}

TEST(KeyMask, HidesTheKeyWhereOnlyATerminalShowsItWithAllThatMadeIt) {
  struct Case {
    std::string text;
    std::string masked;
  };
  const Case cases[] = {
      {"a " + Interleaved("\x1B[m") + " b", "a <plug-in key> b"},
      {"a " + Interleaved("_\b") + " b", "a <plug-in key> b"},
      {Interleaved("\x1B]0;title\x07"), "<plug-in key>"},
      {Interleaved("\x07"), "<plug-in key>"},
      {"X" + Interleaved("X\x1B[D"), "X<plug-in key>"},
      // Written back to front: the span runs from the first byte shown to the last.
      {std::string(8, ' ') + kKey.substr(8) + "\r" + kKey.substr(0, 8) + "\nnext",
       std::string(8, ' ') + "<plug-in key>\nnext"},
      {"two\nlines " + Interleaved("\x1B[m"), "two\nlines <plug-in key>"},
      // What no terminal shows as the key stays.
      {kKey.substr(0, 7) + "\x1B[m" + "zz\r", kKey.substr(0, 7) + "\x1B[m" + "zz\r"},
      {kKey.substr(0, 7) + "\n" + kKey.substr(7, 7), kKey.substr(0, 7) + "\n" + kKey.substr(7, 7)},
  };
  KeyMask mask(kKey);
  for (const Case& c : cases) EXPECT_EQ(mask.Masked(c.text), c.masked) << c.text;
}

TEST(KeyMask, TheWorkbenchsEscapesStayWholeBesideTheKey) {
  struct Case {
    std::string shown;
    std::string masked;
  };
  // kKey holds "8293a4b5" and "3fafd5c6": an escape's last digit and 7
  // characters of the key are no key.
  const Case cases[] = {
      {"_\\x08293a4b5_", "_\\x08293a4b5_"},
      {"\\u0033" + kKey.substr(1), "\\u0033<plug-in key>"},
      {"\\x08" + kKey, "\\x08<plug-in key>"},
      {"\\\\" + kKey + "\\t", "\\\\<plug-in key>\\t"},
      // A trail byte 0x5C starts no escape.
      {"\x95\\x08293a4b5", "\x95\\x0<plug-in key>"},
      {"a " + Interleaved("\x1B[m"), "a <plug-in key>"},
  };
  KeyMask mask(kKey);
  for (const Case& c : cases) EXPECT_EQ(mask.MaskedShown(c.shown), c.masked) << c.shown;
  EXPECT_EQ(mask.Masked("_\\x08293a4b5_"), "_\\x0<plug-in key>_");
}

TEST(KeyMask, JsonStringsHidingTheKeyBehindEscapedControlsAreHidden) {
  KeyMask mask(kKey);
  for (const std::string& between : {std::string("\\u001b[m"), std::string("_\\b")}) {
    EXPECT_EQ(mask.MaskedJson("{\"a\":\"" + Interleaved(between) + "\",\"b\":\"x\"}"),
              "{\"a\":\"<plug-in key>\",\"b\":\"x\"}")
        << between;
  }
}

}  // namespace
}  // namespace zt::hostcore
