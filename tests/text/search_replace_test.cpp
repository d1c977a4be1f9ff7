// Find, find from the end and replace all walk GBK texts character by
// character: a trail byte (0x5C and friends) never starts a match.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "zt/text/text.h"

namespace {

// 0xB6 0x5C is one double-byte character whose trail byte is a backslash.
const std::string kTrail5C = "\xB6\\";

// Tables of cases drive the three searches, with one loop per function and the case name printed
// on failure. Positions are counted in bytes from 1, even though matches may begin only where a
// character begins. ReplaceCase serves ReplaceAll; FindCase serves both Find and FindFromEnd,
// which read its start differently.
struct ReplaceCase {
  const char* name;
  std::string t, p;
  // No value means the replacement was left out, which deletes the matches just as an empty one
  // does.
  std::optional<std::string> r;
  // Without a start the whole text is searched, and without a count every match is replaced. A
  // count of 0 differs from none: it replaces nothing, while a negative one replaces all.
  std::optional<int> start, count;
  // The opposite sense of ignoreCase in FindCase, so a flag cannot be copied from one table to the
  // other unchanged.
  bool caseSensitive;
  std::string expected;
};

TEST(ReplaceAll, Cases) {
  const ReplaceCase cases[] = {
      {"backslash n after a trail 5C is not found",
       kTrail5C + "n",
       "\\n",
       "\r\n",
       {},
       {},
       true,
       kTrail5C + "n"},
      {"backslash n in ASCII is replaced", "a\\nb\\n", "\\n", "\r\n", {}, {}, true, "a\r\nb\r\n"},
      {"trail byte never matches, later ASCII does",
       kTrail5C + "\\",
       "\\",
       "/",
       {},
       {},
       true,
       kTrail5C + "/"},
      {"count 1 replaces the first only", "xaxax", "a", "b", {}, 1, true, "xbxax"},
      {"count 0 replaces nothing", "xaxax", "a", "b", {}, 0, true, "xaxax"},
      {"negative count replaces all", "xaxax", "a", "b", {}, -1, true, "xbxbx"},
      {"folded case matches", "aB", "ab", "X", {}, {}, false, "X"},
      {"exact case does not", "aB", "ab", "X", {}, {}, true, "aB"},
      {"folding leaves non-letters alone", "[{", "{", "", {}, {}, false, "["},
      {"missing replacement deletes", "a-b-c", "-", {}, {}, {}, true, "abc"},
      {"start skips earlier occurrences", "abab", "a", "x", 2, {}, true, "abxb"},
      {"start below 1 counts as 1", "abab", "a", "x", -4, {}, true, "xbxb"},
      {"start beyond the end copies", "abab", "a", "x", 5, {}, true, "abab"},
      {"start and count together", "aaaa", "a", "x", 2, 2, true, "axxa"},
      {"empty pattern copies", "abc", "", "x", {}, {}, true, "abc"},
      {"empty text stays empty", "", "a", "x", {}, {}, true, ""},
      {"inserted text is not rescanned", "aa", "a", "aa", {}, {}, true, "aaaa"},
      {"lead byte standing last is one character", "ab\xB6", "\xB6", "!", {}, {}, true, "ab!"},
      {"double-byte pattern",
       "\xD6\xD0\xCE\xC4\xD6\xD0",
       "\xD6\xD0",
       "-",
       {},
       {},
       true,
       "-\xCE\xC4-"},
      {"the euro sign 0x80 is one byte: the CR LF after it is found",
       "\x80\r\n",
       "\r\n",
       "|",
       {},
       {},
       true,
       "\x80|"},
      {"a lead byte before CR stands alone", "\xB6\r\n", "\r\n", "|", {}, {}, true, "\xB6|"},
      {"a lead byte before a quote stands alone", "\xB6\"", "\"", "", {}, {}, true, "\xB6"},
      {"0x40 is a trail byte", "\xB6@", "@", "", {}, {}, true, "\xB6@"},
      {"0xFF is no trail byte", "\xB6\xFF", "\xFF", "", {}, {}, true, "\xB6"},
      {"pattern straddling two characters is not found",
       "\xD6\xD0\xCE\xC4",
       "\xD0\xCE",
       "-",
       {},
       {},
       true,
       "\xD6\xD0\xCE\xC4"},
  };
  for (const ReplaceCase& c : cases) {
    std::optional<std::string_view> r;
    if (c.r) r = *c.r;
    EXPECT_EQ(zt::text::ReplaceAll(c.t, c.p, r, c.start, c.count, c.caseSensitive), c.expected)
        << c.name;
  }
}

struct FindCase {
  const char* name;
  std::string t, p;
  // For Find this is the first position looked at; for FindFromEnd it is the position just after
  // the searched region.
  std::optional<int> start;
  bool ignoreCase;
  // A byte position from 1 in the whole text, whatever the start, or -1 when nothing is found.
  int expected;
};

TEST(Find, Cases) {
  const FindCase cases[] = {
      {"empty pattern in a text", "abc", "", {}, false, 1},
      {"empty pattern in the empty text", "", "", {}, false, -1},
      {"empty pattern with a start beyond the end", "abc", "", 4, false, -1},
      {"first occurrence", "abcabc", "bc", {}, false, 2},
      {"from a start", "abcabc", "bc", 3, false, 5},
      {"start below 1 counts as 1", "abcabc", "a", 0, false, 1},
      {"start at the last byte", "abcabc", "c", 6, false, 6},
      {"not found", "abc", "d", {}, false, -1},
      {"pattern longer than the text", "ab", "abc", {}, false, -1},
      {"ignore case folds ASCII letters", "xABC", "bc", {}, true, 3},
      {"exact case by default", "xABC", "bc", {}, false, -1},
      {"backslash as trail byte is skipped", kTrail5C + "x\\", "\\", {}, false, 4},
      {"backslash n after a trail 5C is not found", kTrail5C + "n", "\\n", {}, false, -1},
      {"double-byte character", "a\xD6\xD0\xCE\xC4", "\xCE\xC4", {}, false, 4},
      {"backslash after the euro sign 0x80", "\x80\\", "\\", {}, false, 2},
      {"quote after a lone lead byte", "\xFE\"", "\"", {}, false, 2},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(zt::text::Find(c.t, c.p, c.start, c.ignoreCase), c.expected) << c.name;
  }
}

TEST(FindFromEnd, Cases) {
  const FindCase cases[] = {
      {"last backslash of a path", "C:\\dir\\sub\\file.txt", "\\", {}, false, 11},
      {"no backslash", "file.txt", "\\", {}, false, -1},
      {"trail 5C is not a backslash", "a\\" + kTrail5C + "b", "\\", {}, false, 2},
      {"only the first start-1 bytes are searched", "a\\b\\c", "\\", 4, false, 2},
      {"a match must fit inside the region", "abab", "ab", 4, false, 1},
      {"start 1 leaves nothing", "abab", "a", 1, false, -1},
      {"start beyond the end searches everything", "abab", "b", 99, false, 4},
      {"empty pattern in a text", "abc", "", {}, false, 1},
      {"empty pattern in the empty text", "", "", {}, false, -1},
      {"ignore case", "xAbAB", "ab", {}, true, 4},
      {"exact case", "xAbAB", "ab", {}, false, -1},
      {"backslash after the euro sign 0x80", "a\\\x80\\", "\\", {}, false, 4},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(zt::text::FindFromEnd(c.t, c.p, c.start, c.ignoreCase), c.expected) << c.name;
  }
}

}  // namespace
