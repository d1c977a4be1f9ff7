// Finding a host function's address in the API table text, on well-formed
// and on bad tables. Every table is read from a buffer that ends right
// before an inaccessible page, so a lookup that reads past the table ends
// the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "guarded_text.h"
#include "zt/contract/permission_table.h"
#include "zt/hostapi/api_lookup.h"
#include "zt/hostapi/catalogue_entries.h"

namespace zttest {
namespace {

// One call of TextBetween and its result; what only labels a failure.
struct BetweenRow {
  const char* what;
  std::string text;
  std::string left;
  std::string right;
  // A byte position counted from 1; 0 and negative values search from the first byte.
  int start;
  bool ignoreCase;
  // Empty for a part of no length and for a missing delimiter alike; the result does not tell them
  // apart.
  std::string expected;
};

TEST(TextBetween, TakesThePartBetweenLeftAndTheNextRight) {
  // The literals are GBK, two bytes to a Chinese character, so in "[一][二]" the second "[" is byte
  // 5 and a start of 4 skips the first. In the trail byte rows a plain byte search would go wrong:
  // it would take the 5C of B6 5C as the left delimiter and return "ab\cd" instead of "cd", or end
  // the part right after B6.
  const BetweenRow rows[] = {
      {"plain", "前[中]后", "[", "]", 0, false, "中"},
      {"first left wins", "[一][二]", "[", "]", 0, false, "一"},
      {"start skips an earlier left", "[一][二]", "[", "]", 4, false, "二"},
      {"start below 1 is the first byte", "[一]", "[", "]", -7, false, "一"},
      {"#引号 stands for a double quote", "a\"b\"c", "#引号", "#引号", 0, false, "b"},
      {"right directly behind left", "[]", "[", "]", 0, false, ""},
      {"no right behind left", "[abc", "[", "]", 0, false, ""},
      {"right only before left", "]x[", "[", "]", 0, false, ""},
      {"no left", "abc]", "[", "]", 0, false, ""},
      {"exact case", "xKEY=5;", "key=", ";", 0, false, ""},
      {"ignoring case", "xKEY=5;", "key=", ";", 0, true, "5"},
      // B6 5C is one character whose trail byte is a backslash.
      {"a trail byte is no left",
       "\xB6\x5C"
       "ab\\cd;",
       "\\", ";", 0, false, "cd"},
      {"a trail byte is no right",
       "<a\xB6\x5C"
       "b\\c",
       "<", "\\", 0, false,
       "a\xB6\x5C"
       "b"},
  };
  for (const BetweenRow& row : rows) {
    // Built anew for each row, so that each text ends right at the closed page and a search for a
    // missing delimiter cannot run on unnoticed.
    GuardedText text(row.text);
    EXPECT_EQ(zt::TextBetween(text.View(), row.left, row.right, row.start, row.ignoreCase),
              row.expected)
        << row.what;
  }
}

struct LookupRow {
  const char* what;
  std::string table;
  std::string name;
  // 0 stands for a missing name, an unusable value and a real value of 0 alike, so a caller cannot
  // tell these apart.
  uint32_t expected;
};

TEST(FindApiAddress, ReadsTheFirstMemberOfTheWholeQuotedName) {
  // A value ends at the next comma or, in the last member, at the closing brace. That is why the
  // table cut off after 23 gives 0 for b but still 1 for a, whose comma is there. Numbers are kept
  // modulo 2^32: -5 becomes 4294967291, and 4294967296 becomes 0. The rows with and without a
  // final s come in both orders, because a match on the shorter name without its closing quote
  // would pick whichever member stands first.
  const LookupRow rows[] = {
      {"last member, closing brace behind", "{\"a\":1,\"取插件数据目录\":123}", "取插件数据目录",
       123},
      {"first member", "{\"取插件数据目录\":77,\"b\":2}", "取插件数据目录", 77},
      {"only member", "{\"a\":9}", "a", 9},
      {"blank before the digits", "{\"a\": 42,\"b\":1}", "a", 42},
      {"tab before the digits", "{\"a\":\t42}", "a", 42},
      {"full-width blank and digits", "{\"a\":　１２}", "a", 12},
      {"blank behind the digits of the last member", "{\"a\":5 }", "a", 5},
      {"a name twice: the first", "{\"a\":5,\"a\":6}", "a", 5},
      {"群聊 before 群聊s", "{\"撤回消息_群聊\":1,\"撤回消息_群聊s\":2}", "撤回消息_群聊", 1},
      {"群聊s before 群聊", "{\"撤回消息_群聊s\":2,\"撤回消息_群聊\":1}", "撤回消息_群聊", 1},
      {"群聊s after 群聊", "{\"撤回消息_群聊\":1,\"撤回消息_群聊s\":2}", "撤回消息_群聊s", 2},
      {"群聊s first", "{\"撤回消息_群聊s\":2,\"撤回消息_群聊\":1}", "撤回消息_群聊s", 2},
      {"文件 before 文件s", "{\"上传群文件\":3,\"上传群文件s\":4}", "上传群文件", 3},
      {"文件s before 文件", "{\"上传群文件s\":4,\"上传群文件\":3}", "上传群文件", 3},
      {"文件s last", "{\"上传群文件\":3,\"上传群文件s\":4}", "上传群文件s", 4},
      {"name inside a longer name", "{\"x取\":1}", "取", 0},
      {"three thousand million", "{\"a\":3000000000}", "a", 3000000000u},
      {"2^32 - 1", "{\"a\":4294967295}", "a", 0xFFFFFFFFu},
      {"2^32 wraps to 0", "{\"a\":4294967296}", "a", 0},
      {"negative value", "{\"a\":-5,\"b\":1}", "a", 0xFFFFFFFBu},
      {"value 0", "{\"a\":0}", "a", 0},
      {"quoted value", "{\"a\":\"123\",\"b\":1}", "a", 0},
      {"quoted last value", "{\"b\":1,\"a\":\"123\"}", "a", 0},
      {"value without digits", "{\"a\":true}", "a", 0},
      {"empty value: the brace try reads the next member", "{\"a\":,\"b\":2}", "a", 0},
      {"missing name", "{\"a\":1}", "b", 0},
      {"empty table", "", "a", 0},
      {"empty object", "{}", "a", 0},
      {"truncated in the name", "{\"a\":1,\"b", "b", 0},
      {"truncated after the colon", "{\"a\":1,\"b\":", "b", 0},
      {"truncated in the last value", "{\"a\":1,\"b\":23", "b", 0},
      {"truncated table, earlier member", "{\"a\":1,\"b\":23", "a", 1},
      {"truncated in a double-byte character", "{\"a\":1,\"\xB6", "\xB6", 0},
      // 81 7D is one character whose trail byte is a closing brace.
      {"closing-brace trail byte in the name", "{\"a\":1,\"\x81\x7D\":5}", "\x81\x7D", 5},
      {"a lead byte alone is another name", "{\"a\":1,\"\x81\x7D\":5}", "\x81", 0},
      {"the only brace is a trail byte", "{\"a\":1,\"b\":2\x81\x7D", "b", 0},
      {"trail-byte brace, then the real one", "{\"a\":1,\"b\":2\x81\x7D}", "b", 2},
      // B6 5C is one character whose trail byte is a backslash.
      {"backslash trail byte in the name", "{\"\xB6\x5C\":7,\"b\":1}", "\xB6\x5C", 7},
      {"a backslash escapes nothing", "{\"a\\\":3}", "a\\", 3},
      {"a lead byte before a quote stands alone", "{\"x\":1,\x81\"a\":2}", "a", 2},
      {"the euro sign 0x80 before a quote", "{\"x\":1,\"\x80\":3}", "\x80", 3},
  };
  for (const LookupRow& row : rows) {
    // For the empty table the view starts at the closed page itself, so reading even one byte
    // without checking the length faults.
    GuardedText table(row.table);
    EXPECT_EQ(zt::FindApiAddress(table.View(), row.name), row.expected) << row.what;
  }
}

TEST(FindApiAddress, SearchesAHugeTableToItsEnd) {
  constexpr int kEntries = 100000;
  std::string table = "{";
  for (int i = 0; i < kEntries; ++i) {
    // Entry i holds 1000 + i, so a wrong hit shows in the number. Many names begin with another
    // one, as 接口1 does 接口10, and only the closing quote tells them apart.
    table += "\"接口" + std::to_string(i) + "\":" + std::to_string(1000 + i) + ",";
  }
  // Repeats the very first name at the far end with another value, then adds a last member whose
  // value exceeds the signed 32-bit maximum of 2147483647.
  table += "\"接口0\":5,\"最后\":4000000000}";
  GuardedText guarded(table);
  EXPECT_EQ(zt::FindApiAddress(guarded.View(), "最后"), 4000000000u);
  // The first member wins, however far off the second is: 1000, not 5.
  EXPECT_EQ(zt::FindApiAddress(guarded.View(), "接口0"), 1000u);
  EXPECT_EQ(zt::FindApiAddress(guarded.View(), "接口99999"), 1000u + 99999);
  // The loop stops at 99999, so this name is absent and the search must run through the whole
  // table before it gives 0.
  EXPECT_EQ(zt::FindApiAddress(guarded.View(), "接口100000"), 0u);
}

TEST(Catalogue, NamesEveryOperationOnceInGbk) {
  std::set<std::string> names;
  for (const zt::CatalogueEntry& entry : zt::kCatalogue) {
    // insert reports false in second when the name is already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    // Checks both directions: a local operation has an empty result text, and one that is not
    // local must have a result.
    EXPECT_EQ(*entry.result == '\0', entry.local) << entry.name;
  }
  // The expected bytes are spelled out so that the check does not depend on how the compiler
  // encodes literals: seven characters make 14 bytes in GBK, but would make 21 in UTF-8.
  EXPECT_STREQ(zt::ApiName(zt::Api::取插件数据目录),
               "\xC8\xA1\xB2\xE5\xBC\xFE\xCA\xFD\xBE\xDD\xC4\xBF\xC2\xBC");
}

// The reference's permission column against the names the record asks for:
// every operation marked with a permission has one of its name, and every
// permission but one names an operation.
TEST(Catalogue, PermissionMarksMatchTheRecordsPermissionNames) {
  // A copy that the loop uses up: each operation takes its own name out, and what is left at the
  // end names no operation.
  std::set<std::string> permissions(zt::kPermissionNames.begin(), zt::kPermissionNames.end());
  for (const zt::CatalogueEntry& entry : zt::kCatalogue) {
    // erase returns the number removed, so 1 means the name was listed. A second entry of the same
    // name would find it gone, so this relies on the names being unique.
    const bool listed = permissions.erase(entry.name) == 1;
    EXPECT_EQ(entry.permission, listed)
        << entry.name
        << (listed ? ": the record asks for a permission of this name: take the mark "
                     "no-permission off its line in catalogue.txt"
                   : ": the record's fixed permission list has no such name: add the mark "
                     "no-permission to its line in catalogue.txt");
  }
  // Comparing the whole set makes a newly added permission without an operation fail here, and
  // likewise an operation that takes this one name.
  EXPECT_EQ(permissions, std::set<std::string>{"领取红包"});
}

}  // namespace
}  // namespace zttest
