#include "hostcore/terminal_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt::hostcore {
namespace {

std::vector<std::string> Screen(const std::string& text) {
  std::vector<std::string> rows;
  ForEachScreenRow(text, [&](const TerminalRow& row) { rows.push_back(row.bytes); });
  return rows;
}

TEST(TerminalView, ShowsWhatATerminalPrints) {
  struct Case {
    std::string text;
    std::vector<std::string> rows;
  };
  // Printing overwrites and does not erase: xxxxdef, a return and abc give abcxdef. The column in
  // a G sequence counts from 1, so 2G puts x over b.
  const Case cases[] = {
      {"plain \xD6\xD0 text", {"plain \xD6\xD0 text"}},
      {"ab\ncd", {"ab", "cd"}},
      {"abc_\bd", {"abcd"}},
      {"\b\bab", {"ab"}},
      {"abc\x1B[mdef", {"abcdef"}},
      {"abc\x1B[38;5;196mdef", {"abcdef"}},
      {"xxxxdef\rabc", {"abcxdef"}},
      {"abcX\x1B[Dd", {"abcd"}},
      {"abcXY\x1B[2Dde", {"abcde"}},
      {"abc\x1B[2Cd", {"abc  d"}},
      {"abcdef\x1B[2Gx", {"axcdef"}},
      {"ab\x1B]0;a title\x07"
       "cd",
       {"abcd"}},
      {"ab\x1B]0;a title\x1B\\cd", {"abcd"}},
      {"ab\x1B(Bcd\x1B"
       "7ef",
       {"abcdef"}},
      {"a\tb", {"a       b"}},
      {"a\x07"
       "b\x7F"
       "c\x01"
       "d",
       {"abcd"}},
      {"ab\x1B", {"ab"}},
      {"ab\x1B[12", {"ab"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Screen(c.text), c.rows) << c.text;
  EXPECT_FALSE(ChangesOnScreen("plain\ntext \xD6\xD0"));
  EXPECT_TRUE(ChangesOnScreen("a\rb"));
  EXPECT_TRUE(ChangesOnScreen("a\x7F"));
}

TEST(TerminalView, EachColumnNamesTheCharacterThatPutItThere) {
  const std::string text = "a\xD6\xD0_\bc\x1B[mxx\rb";
  std::vector<std::size_t> from;
  ForEachScreenRow(text, [&](const TerminalRow& row) { from = row.from; });
  // The b at 12 replaces the a, both bytes of the double-byte character name its start 1, and c at
  // 5 replaces the underscore.
  EXPECT_EQ(from, (std::vector<std::size_t>{12, 1, 1, 5, 9, 10}));
}

TEST(TerminalView, AMoveFarRightMakesNoHugeRow) {
  std::size_t widest = 0;
  ForEachScreenRow("a\x1B[4000000000Cb\x1B[99999Cc",
                   [&](const TerminalRow& row) { widest = row.bytes.size(); });
  // The moves ask for billions of columns, but the row may hold at most 65536 + 2 bytes.
  EXPECT_LE(widest, (1u << 16) + 2);
  EXPECT_GT(widest, 2u);
}

}  // namespace
}  // namespace zt::hostcore
