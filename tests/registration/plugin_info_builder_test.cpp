// The builder's setters, cleaning, escaping, permission members and the
// rendered JSON.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "zt/contract/nearest_permission.h"
#include "zt/contract/permission.h"
#include "zt/contract/permission_table.h"
#include "zt/contract/plugin_info_builder.h"
#include "zt/runtime/fatal_fault.h"
#include "zt/runtime/plugin_name.h"

namespace {

using zt::PluginInfoBuilder;

const std::string kReason = "这是申请所有权限的例子";

// The plug-in name is state of the whole process, not of one builder. It is cleared on both sides
// of each test so that a fresh record starts with an empty appname and no name leaks into the next
// test.
class Builder : public ::testing::Test {
 protected:
  void SetUp() override { zt::PluginName.reset(); }
  void TearDown() override { zt::PluginName.reset(); }

  // How every record begins, up to the name's text.
  static std::string Head() {
    return "{\"sdkv\":\"" + std::string(PluginInfoBuilder::kSdkVersion) + "\",\"appname\":\"";
  }
  // The needapilist object's contents from a rendered record.
  static std::string Members(const std::string& json) {
    const std::string open = "\"needapilist\":{";
    std::size_t from = json.find(open);
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns a string.
    EXPECT_NE(from, std::string::npos);
    from += open.size();
    EXPECT_EQ(json.substr(json.size() - 3), "}}}");
    // The last three braces close needapilist, data and the record, in that order. Cutting them
    // off leaves the bare members, and an empty string when no permission was added.
    return json.substr(from, json.size() - 3 - from);
  }
  static std::string Member(const std::string& name, const std::string& desc) {
    return "\"" + name + "\":{\"desc\":\"" + desc + "\"}";
  }
};

TEST_F(Builder, FreshRenderIsExactlyTheEmptyRecord) {
  PluginInfoBuilder b;
  EXPECT_EQ(
      b.Render(),
      Head() +
          "\",\"author\":\"\",\"appv\":\"\",\"describe\":\"\","
          "\"getticketaddres\":0,\"getvefcodeaddres\":0,\"useproaddres\":0,\"banproaddres\":0,"
          "\"unitproaddres\":0,\"setproaddres\":0,\"friendmsaddres\":0,\"groupmsaddres\":0,"
          "\"ChannelFunc\":0,\"eventmsaddres\":0,\"PmDealFunc\":0,"
          "\"data\":{\"needapilist\":{}}}");
}

TEST_F(Builder, EachIntegerSetterWritesItsOwnKeyInSignedDecimal) {
  using Setter = void (PluginInfoBuilder::*)(int32_t);
  const struct {
    Setter set;
    const char* key;
  } setters[] = {
      {&PluginInfoBuilder::Set_getticketaddres, "getticketaddres"},
      {&PluginInfoBuilder::Set_getvefcodeaddres, "getvefcodeaddres"},
      {&PluginInfoBuilder::Set_useproaddres, "useproaddres"},
      {&PluginInfoBuilder::Set_banproaddres, "banproaddres"},
      {&PluginInfoBuilder::Set_unitproaddres, "unitproaddres"},
      {&PluginInfoBuilder::Set_setproaddres, "setproaddres"},
      {&PluginInfoBuilder::Set_friendmsaddres, "friendmsaddres"},
      {&PluginInfoBuilder::Set_groupmsaddres, "groupmsaddres"},
      {&PluginInfoBuilder::Set_ChannelFunc, "ChannelFunc"},
      {&PluginInfoBuilder::Set_eventmsaddres, "eventmsaddres"},
      {&PluginInfoBuilder::Set_PmDealFunc, "PmDealFunc"},
  };
  // An ordinary address (0x10001000), the lowest value, -1 and the highest value. None of them is
  // 0, which the count of non-zero keys below relies on.
  const int32_t values[] = {268439552, static_cast<int32_t>(0x80000000u), -1, 0x7FFFFFFF};
  for (const auto& s : setters) {
    for (int32_t v : values) {
      PluginInfoBuilder b;
      (b.*s.set)(v);
      const std::string json = b.Render();
      // The comma at the end keeps a value from matching as the start of a longer number. It also
      // holds for PmDealFunc, the last integer, because "data" follows it.
      const std::string member = "\"" + std::string(s.key) + "\":" + std::to_string(v) + ",";
      EXPECT_NE(json.find(member), std::string::npos) << s.key << " " << v;
      // Every other integer key still reads 0.
      std::size_t nonZero = 0;
      // kKeyNames lists the text keys first, so the integer keys start at kTextCount.
      for (std::size_t k = PluginInfoBuilder::kTextCount; k < PluginInfoBuilder::kKeyNames.size();
           ++k) {
        std::string zero = "\"" + std::string(PluginInfoBuilder::kKeyNames[k]) + "\":0,";
        if (json.find(zero) == std::string::npos) ++nonZero;
      }
      // Exactly one key may differ from 0. Together with the search above, this shows that the
      // setter wrote its own key and no other.
      EXPECT_EQ(nonZero, 1u) << s.key;
    }
  }
}

TEST_F(Builder, AddressAtOrAbove2GbIsNegative) {
  PluginInfoBuilder b;
  b.Set_useproaddres(static_cast<int32_t>(0x80000000u));
  b.Set_PmDealFunc(static_cast<int32_t>(0xFFFFFFFFu));
  const std::string json = b.Render();
  EXPECT_NE(json.find("\"useproaddres\":-2147483648,"), std::string::npos);
  EXPECT_NE(json.find("\"PmDealFunc\":-1,"), std::string::npos);
}

TEST_F(Builder, TextSettersEscapeAndReplace) {
  PluginInfoBuilder b;
  b.Set_author("a\\b");
  b.Set_appv("old");
  // The second call has to replace the first value, not add to it: "old" must not appear in the
  // record.
  b.Set_appv("2.0 \"beta\"");
  // B6 is a GBK lead byte, so the backslash after it is the second half of a character and must
  // not be doubled.
  b.Set_describe("line1\r\nline2\t\xB6\\");
  const std::string json = b.Render();
  EXPECT_NE(json.find("\"author\":\"a\\\\b\",\"appv\":\"2.0 \\\"beta\\\"\","
                      "\"describe\":\"line1\\r\\nline2\\t\xB6\\\","),
            std::string::npos)
      << json;
}

// The order matters for a backslash followed by a quote. Escaping the quote first would give two
// backslashes and a quote, and doubling those would give four backslashes and a bare quote, which
// ends the JSON string early. The right result is three backslashes and the quote.
TEST_F(Builder, EscapeTextDoublesBackslashesFirst) {
  const struct {
    std::string in, expected;
  } cases[] = {
      {"", ""},
      {"\\\"", "\\\\\\\""},  // backslash quote -> \\ \"
      {"\r\n", "\\r\\n"},
      {"\\n", "\\\\n"},
      {"\t\x01", "\\t\\u0001"},
      {"\x80\"\x80\\", "\x80\\\"\x80\\\\"},  // the euro sign is one byte
      {"\xB6\\", "\xB6\\"},                  // 5C as a trail byte stays single
      {"\xD6\xD0\"", "\xD6\xD0\\\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PluginInfoBuilder::EscapeText(c.in), c.expected) << c.in;
  }
}

TEST_F(Builder, SetAppnameCleansStoresAndInstallsTheReport) {
  const struct {
    std::string in;
    std::optional<std::string> stored;
  } cases[] = {
      {"Z_示例插件", "Z_示例插件"},
      {"a/b\\c:d*e?f\"g<h>i|j'k\rl\nm", "abcdefghijklm"},
      {"http://x.y/'z'", "httpx.yz"},
      {"/\\:*?\"<>|'\r\n", std::nullopt},
      {"", std::nullopt},
      {"\xB6\\\xB6|", "\xB6\\\xB6|"},        // 5C and 7C as trail bytes stay
      {"\x80/\x80\\\x80:", "\x80\x80\x80"},  // the euro sign is one byte
      // A lead byte before a removed character goes too: kept, it would pair
      // with the next lead byte and free the trail byte "|".
      {"\xAB/\xAB\xAB|", "\xAB\xAB"},
      {" name ", " name "},
  };
  for (const auto& c : cases) {
    zt::InstallFaultHandler(nullptr);
    zt::PluginName = "previous";
    PluginInfoBuilder b;
    const std::string before = b.Render();
    b.Set_appname(c.in);
    EXPECT_EQ(zt::PluginName, c.stored) << c.in;
    EXPECT_EQ(zt::InstalledFaultHandler(), &zt::RuntimeErrorHandler);
    // The name is the process's, not the builder's: only appname changes.
    const std::string after = b.Render();
    EXPECT_EQ(after,
              Head() + zt::PluginName.value_or("") + before.substr(before.find("\",\"author\"")));
  }
}

TEST_F(Builder, AppnameIsTheLatestNameOfAnyBuilder) {
  PluginInfoBuilder first;
  PluginInfoBuilder second;
  first.Set_appname("one");
  second.Set_appname("two");
  PluginInfoBuilder fresh;
  // `fresh` was never given a name, and `first` was given "one", yet both must render "two",
  // because rendering reads the shared name.
  for (const PluginInfoBuilder* b : {&first, &second, &fresh}) {
    // rfind with position 0 can only match at the very start, so a result of 0 means that the
    // record begins with this text.
    EXPECT_EQ(b->Render().rfind(Head() + "two\",", 0), 0u);
  }
}

// CleanName leaves control characters such as a tab in the name; the record
// must still be well formed.
TEST_F(Builder, AppnameIsEscapedInTheRecordButStoredAsCleaned) {
  PluginInfoBuilder b;
  b.Set_appname("a\tb\x01");
  // The stored name keeps the raw tab and the 01 byte. Escaping happens only while rendering, so
  // other readers of PluginName see the name as it was cleaned.
  EXPECT_EQ(zt::PluginName, "a\tb\x01");
  EXPECT_EQ(b.Render().rfind(Head() + "a\\tb\\u0001\",", 0), 0u);
}

TEST_F(Builder, CleanNameWorksInPlace) {
  std::string name = "a:b";
  PluginInfoBuilder::CleanName(name);
  EXPECT_EQ(name, "ab");
}

TEST_F(Builder, AddPermissionIgnoresIndicesOutsideTheTable) {
  // Valid indices run from 1 to 372, so 0 and 373 are the nearest wrong ones. The two extremes
  // guard the range check against overflow, as subtracting 1 from INT32_MIN would.
  for (int32_t index : {0, -1, 373, INT32_MIN, INT32_MAX}) {
    PluginInfoBuilder b;
    b.AddPermission(index, kReason);
    EXPECT_EQ(Members(b.Render()), "") << index;
  }
  PluginInfoBuilder b;
  b.AddPermission(1, kReason);
  EXPECT_EQ(Members(b.Render()), Member("输出日志", kReason));
  PluginInfoBuilder last;
  last.AddPermission(372, kReason);
  EXPECT_EQ(Members(last.Render()), Member("上传QQ封面", kReason));
}

// Because escaping comes first, a lone tab has already become a backslash and a "t" when the
// trimming looks at it, and so it survives. A reason of nothing but spaces is trimmed to nothing
// and adds no member.
TEST_F(Builder, ReasonIsEscapedThenTrimmed) {
  // A1 A1 is the full-width space in GBK. It has to be trimmed as a whole two-byte character, also
  // when mixed with ordinary spaces.
  const std::string fullWidthSpace = "\xA1\xA1";
  const struct {
    std::string reason;
    std::optional<std::string> desc;  // absent: no member
  } cases[] = {
      {"", std::nullopt},
      {"  " + fullWidthSpace + " " + fullWidthSpace, std::nullopt},
      {" " + fullWidthSpace + "word  ", "word"},
      {"\t", "\\t"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"a\r\nb", "a\\r\\nb"},
      {"\r\n", "\\r\\n"},  // escaped before trimming, so nothing is trimmed away
      {"c:\\x", "c:\\\\x"},
      {"ends,", "ends,"},
  };
  for (const auto& c : cases) {
    PluginInfoBuilder b;
    b.AddPermission(2, c.reason);
    EXPECT_EQ(Members(b.Render()), c.desc ? Member("发送好友消息", *c.desc) : "") << c.reason;
  }
}

// Commas that belong to a reason must survive, even directly before the end of the list. Adding
// the same permission twice also gives two members, since duplicates are not merged.
TEST_F(Builder, OnlyTheCommaAfterTheLastMemberIsDropped) {
  PluginInfoBuilder b;
  b.AddPermission(3, "a,");
  b.AddPermission(3, "a,");
  b.AddPermission(1, ",");
  EXPECT_EQ(Members(b.Render()), Member("发送群消息", "a,") + "," + Member("发送群消息", "a,") +
                                     "," + Member("输出日志", ","));
}

TEST_F(Builder, AddPermissionsAddsInListOrderSkippingBadIndices) {
  PluginInfoBuilder b;
  // 0 and 400 lie outside the table and are passed over without stopping the rest. The repeated 5
  // gives a second member, so three remain.
  b.AddPermissions({5, 0, 1, 400, 5}, "r");
  EXPECT_EQ(Members(b.Render()), Member("添加好友", "r") + "," + Member("输出日志", "r") + "," +
                                     Member("添加好友", "r"));
}

TEST_F(Builder, PermissionsByNameAreThoseOfTheirPlaceInTheHostsList) {
  PluginInfoBuilder byName, byIndex;
  // The result counts as true only when no name was unknown.
  ASSERT_TRUE(byName.AddPermissions({"添加好友", "输出日志", "上传QQ封面", "领取红包"}, "r"));
  byIndex.AddPermissions({5, 1, 372, *PluginInfoBuilder::PermissionIndex("领取红包")}, "r");
  EXPECT_EQ(byName.Render(), byIndex.Render());
  EXPECT_EQ(PluginInfoBuilder::PermissionIndex("输出日志"), 1);
  EXPECT_EQ(PluginInfoBuilder::PermissionIndex("上传QQ封面"), 372);
}

TEST_F(Builder, AnUnknownPermissionNameAddsNothingAndSaysSo) {
  // Names the host's list lacks: misspelt, a prefix, an operation that
  // needs no permission, the empty name.
  for (const char* unknown : {"输出日子", "输出", "取插件数据目录", ""}) {
    EXPECT_EQ(PluginInfoBuilder::PermissionIndex(unknown), std::nullopt) << unknown;
    PluginInfoBuilder b;
    // The known name comes first in the list, yet it must not be added either: one unknown name
    // makes the whole call add nothing.
    const zt::PermissionsAdded added = b.AddPermissions({"输出日志", unknown}, "r");
    EXPECT_FALSE(added) << unknown;
    EXPECT_EQ(added.unknown, std::vector<std::string>{unknown});
    EXPECT_EQ(Members(b.Render()), "") << unknown;
  }
}

TEST_F(Builder, EveryUnknownNameIsListedInTheOrderGiven) {
  PluginInfoBuilder b;
  // 取框架QQ is in the table and is therefore not reported. The misspelt name given twice is reported
  // twice, so the list follows the input entry by entry.
  const zt::PermissionsAdded added =
      b.AddPermissions({"输出日记", "取框架QQ", "取框架号", "输出日记"}, "r");
  EXPECT_EQ(added.unknown, (std::vector<std::string>{"输出日记", "取框架号", "输出日记"}));
  EXPECT_TRUE(b.AddPermissions({"取框架QQ"}, "r").unknown.empty());
}

TEST(PermissionNames, EachOfTheTableIsAPermissionValuedByItsPosition) {
  EXPECT_EQ(static_cast<int32_t>(zt::Permission::输出日志), 1);
  EXPECT_EQ(static_cast<int32_t>(zt::Permission::QQ点赞), 61);
  // Values start at 1, so the last enumerator equals the number of permissions.
  EXPECT_EQ(static_cast<int32_t>(zt::Permission::上传QQ封面), zt::kPermissionCount);
}

TEST(NearestPermission, IsTheNameFewestCharacterEditsAway) {
  // Distance is counted in characters, not bytes. Turning 取框架号 into 取框架QQ takes one replacement
  // and one insertion, so 2 edits. For the empty name the distance is simply the length of the
  // candidate, which is why a shortest name wins, and the earliest in the table among equals.
  const struct {
    const char* name;
    const char* nearest;
  } cases[] = {
      {"输出日记", "输出日志"},  // one character replaced
      {"输出日", "输出日志"},    // one left out
      {"取框架号", "取框架QQ"},  // a character for two
      {"QQ点攒", "QQ点赞"},
      {"上传QQ封面", "上传QQ封面"},  // a right name is its own nearest
      {"", "退群"},                  // two characters: the first of the shortest
  };
  for (const auto& c : cases) EXPECT_EQ(zt::NearestPermission(c.name), c.nearest) << c.name;
}

TEST_F(Builder, RenderLeavesTheBuilderAndCopyIsDeep) {
  PluginInfoBuilder b;
  b.Set_author("me");
  b.Set_setproaddres(42);
  b.AddPermission(7, "x");
  const std::string once = b.Render();
  EXPECT_EQ(b.Render(), once);

  PluginInfoBuilder copy = b.Copy();
  EXPECT_EQ(copy.Render(), once);
  // One change for each kind of state: the permission list, a text and an integer. If the copy
  // shared any of them, the original's record would change too.
  copy.AddPermission(8, "y");
  copy.Set_author("other");
  copy.Set_setproaddres(1);
  EXPECT_EQ(b.Render(), once);
  // Shows that the changes did reach the copy; without it, setters that did nothing would pass the
  // check above.
  EXPECT_NE(copy.Render(), once);
}

}  // namespace
