// The local utilities that do work of their own around a host call, against
// host functions that record their argument words.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "local_host.h"
#include "zt/hostapi/text_code_parser.h"

namespace {

using zttest::LocalHost;

// The two 32-bit halves differ, so an account that lost or swapped a half on its way into two
// argument words would not compare equal.
constexpr int64_t kAccount = 0x0102030405060708;

std::string SentText(const LocalHost& host, const std::string& api, std::size_t word) {
  const auto calls = host.CallsTo(api);
  return calls.size() == 1 ? zt::testkit::TextAt(calls[0].words.at(word))
                           : "<" + std::to_string(calls.size()) + " calls>";
}

// One call of the utility and the exact JSON text it must hand to the host; `what` names the case
// when a check fails.
struct ProfileCase {
  const char* what;
  std::function<bool(const zt::HostApiClient&)> call;
  const char* json;
};

// 修改资料
TEST(ProfileChange, SendsTheFieldsPassedAsOneJsonText) {
  const ProfileCase cases[] = {
      {"nothing", [](const zt::HostApiClient& c) { return c.修改资料(kAccount); }, "{\"info\":{}}"},
      {"昵称 only", [](const zt::HostApiClient& c) { return c.修改资料(kAccount, "abc"); },
       "{\"info\":{\"昵称\":\"abc\"}}"},
      {"昵称 empty", [](const zt::HostApiClient& c) { return c.修改资料(kAccount, ""); },
       "{\"info\":{\"昵称\":\"\"}}"},
      {"every field",
       [](const zt::HostApiClient& c) {
         return c.修改资料(kAccount, "名", 2, "2000-01-02", 14, "公司", "上海", "杭州", "a@b.c",
                           "说明");
       },
       "{\"info\":{\"昵称\":\"名\",\"性别\":\"2\",\"生日\":\"2000-01-02\",\"职业\":\"14\","
       "\"公司\":\"公司\",\"所在地\":\"上海\",\"家乡\":\"杭州\",\"邮箱\":\"a@b.c\","
       "\"个人说明\":\"说明\"}}"},
      {"性别 3, 职业 0",
       [](const zt::HostApiClient& c) {
         return c.修改资料(kAccount, std::nullopt, 3, std::nullopt, 0);
       },
       "{\"info\":{\"性别\":\"1\",\"职业\":\"1\"}}"},
      {"性别 1, 职业 15",
       [](const zt::HostApiClient& c) {
         return c.修改资料(kAccount, std::nullopt, 1, std::nullopt, 15);
       },
       "{\"info\":{\"性别\":\"1\",\"职业\":\"1\"}}"},
      {"性别 -2, 职业 13",
       [](const zt::HostApiClient& c) {
         return c.修改资料(kAccount, std::nullopt, -2, std::nullopt, 13);
       },
       "{\"info\":{\"性别\":\"1\",\"职业\":\"13\"}}"},
      {"escapes",
       [](const zt::HostApiClient& c) {
         return c.修改资料(kAccount, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           "A\"B\\C", std::nullopt, std::nullopt, std::nullopt, "一\r\n二");
       },
       "{\"info\":{\"公司\":\"A\\\"B\\\\C\",\"个人说明\":\"一\\r\\n二\"}}"},
      // The euro sign 0x80 is one byte: the quote and the line break after it
      // are escaped.
      {"euro sign",
       [](const zt::HostApiClient& c) { return c.修改资料(kAccount, "价格10\x80\"特价\""); },
       "{\"info\":{\"昵称\":\"价格10\x80\\\"特价\\\"\"}}"},
      {"euro sign, line break",
       [](const zt::HostApiClient& c) { return c.修改资料(kAccount, "\x80\r\n"); },
       "{\"info\":{\"昵称\":\"\x80\\r\\n\"}}"},
      // A lead byte without its trail byte cannot shield what follows.
      {"lone lead bytes, tab",
       [](const zt::HostApiClient& c) { return c.修改资料(kAccount, "\xB6\"\t\xB6"); },
       "{\"info\":{\"昵称\":\"\\ufffd\\\"\\t\\ufffd\"}}"},
      // A double-byte character whose trail byte is 0x5C, which is no backslash.
      {"trail byte 0x5C",
       [](const zt::HostApiClient& c) { return c.修改资料(kAccount, "\x81\x5C"); },
       "{\"info\":{\"昵称\":\"\x81\x5C\"}}"},
      {"邮箱 only",
       [](const zt::HostApiClient& c) {
         return c.修改资料(kAccount, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           std::nullopt, std::nullopt, std::nullopt, "m");
       },
       "{\"info\":{\"邮箱\":\"m\"}}"},
  };
  for (const ProfileCase& c : cases) {
    LocalHost host;
    std::string sent;  // the JSON lives only during the call
    host.Add("修改资料", 4, [&sent](const zt::testkit::Call& call) {
      sent = zt::testkit::TextAt(call.words[3]);
      return 5;
    });
    EXPECT_TRUE(c.call(host.Client())) << c.what;
    EXPECT_EQ(sent, c.json) << c.what;
    EXPECT_EQ(zt::testkit::Int64At(host.CallsTo("修改资料").at(0).words, 1), kAccount);
  }
}

// 群聊签到
TEST(GroupSignIn, AnEmptyFormIsReplacedByTheDefaultForm) {
  const std::string kDefault =
      "template_data=&gallery_info=%7B%22category_id%22%3A9%2C%22page%22%3A0%2C%22pic_id%22%3A124%"
      "7D"
      "&template_id=%7B%7D&client=2&lgt=0&lat=0&poi=&pic_id=&text=%E5%AD%A6%E4%B9%A0%E6%89%93%E5%"
      "8D%A1";
  ASSERT_EQ(kDefault.size(), 188u);
  const std::vector<std::pair<std::function<bool(const zt::HostApiClient&)>, std::string>> cases = {
      {[](const zt::HostApiClient& c) { return c.群聊签到(kAccount, 9); }, kDefault},
      {[](const zt::HostApiClient& c) { return c.群聊签到(kAccount, 9, ""); }, kDefault},
      {[](const zt::HostApiClient& c) { return c.群聊签到(kAccount, 9, "text=x"); }, "text=x"},
  };
  for (const auto& c : cases) {
    LocalHost host;
    host.Add("群聊签到", 6, [](const zt::testkit::Call&) { return 1; });
    EXPECT_TRUE(c.first(host.Client()));
    EXPECT_EQ(SentText(host, "群聊签到", 5), c.second);
    EXPECT_EQ(zt::testkit::Int64At(host.CallsTo("群聊签到").at(0).words, 3), 9);
  }
}

// 重载自身
TEST(ReloadSelf, SendsEmptyForATextLeftOutAndAnEmptyTextAsGiven) {
  // Here, unlike the sign-in form, leaving the text out and passing an empty one differ: the first
  // sends the word "empty", the second an empty text.
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {std::nullopt, "empty"}, {"", ""}, {"重载", "重载"}};
  for (const auto& c : cases) {
    LocalHost host;
    host.Add("重载自身", 2);
    // The call without an argument is written out separately, so that the parameter's own default
    // is what gets tested.
    if (c.first) {
      host.Client().重载自身(*c.first);
    } else {
      host.Client().重载自身();
    }
    EXPECT_EQ(SentText(host, "重载自身", 1), c.second);
  }
}

// Only the address of this routine matters: the host function in the test below answers without
// calling it.
int32_t __stdcall DownloadCallback(int32_t, int32_t) { return 0; }

// 置文件下载
TEST(FileDownload, SendsTheRoutinesAddressAsANumber) {
  LocalHost host;
  host.Add("置文件下载", 6, [](const zt::testkit::Call&) { return 0xFFFFFFFE; });
  EXPECT_EQ(host.Client().置文件下载("地址", "路径", DownloadCallback, "三", 77), -2);
  EXPECT_EQ(host.Client().置文件下载("a", "b"), -2);
  const auto calls = host.CallsTo("置文件下载");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(zt::testkit::TextAt(calls[0].words[1]), "地址");
  EXPECT_EQ(zt::testkit::TextAt(calls[0].words[2]), "路径");
  EXPECT_EQ(calls[0].words[3], zttest::WordOf(reinterpret_cast<void*>(&DownloadCallback)));
  EXPECT_EQ(zt::testkit::TextAt(calls[0].words[4]), "三");
  EXPECT_EQ(calls[0].words[5], 77u);
  EXPECT_EQ(calls[1].words[3], 0u);
  EXPECT_EQ(zt::testkit::TextAt(calls[1].words[4]), "");
  EXPECT_EQ(calls[1].words[5], 0u);
}

// What the host stores for each of the two ids, and the numbers the caller must receive.
struct ChannelIdCase {
  std::optional<std::string> first, second;  // what the host stores; nullopt: nothing
  int64_t expectedFirst, expectedSecond;
};

// 取私信频道Id
TEST(PrivateChannelId, TurnsTheHostsTwoTextsIntoNumbers) {
  const ChannelIdCase cases[] = {
      {"123", "-5", 123, -5},
      {std::nullopt, std::nullopt, 0, 0},
      {"", "abc", 0, 0},
      {"9223372036854775807", " 42x", 9223372036854775807, 42},
  };
  for (const ChannelIdCase& c : cases) {
    LocalHost host;
    host.Add("取私信频道Id", 9, [&c](const zt::testkit::Call& call) -> uint64_t {
      if (c.first) zttest::StoreText(call.words[7], *c.first);
      if (c.second) zttest::StoreText(call.words[8], *c.second);
      return 1;
    });
    int64_t first = 77, second = 78;
    EXPECT_TRUE(host.Client().取私信频道Id(kAccount, 11, -12, first, second));
    EXPECT_EQ(first, c.expectedFirst);
    EXPECT_EQ(second, c.expectedSecond);
    const auto words = host.CallsTo("取私信频道Id").at(0).words;
    EXPECT_EQ(zt::testkit::Int64At(words, 1), kAccount);
    EXPECT_EQ(zt::testkit::Int64At(words, 3), 11);
    EXPECT_EQ(zt::testkit::Int64At(words, 5), -12);
    EXPECT_NE(words[7], words[8]);
  }
}

// The host has no such function here, so the call reports false, yet the caller's old 77 and 78
// must not survive it.
TEST(PrivateChannelId, AMissingApiStillSetsBothNumbersToZero) {
  LocalHost host;
  int64_t first = 77, second = 78;
  EXPECT_FALSE(host.Client().取私信频道Id(kAccount, 1, 2, first, second));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
}

struct CardCase {
  const char* answer;
  bool forceSend;
  const char* expected;
};

// 构造卡片消息文本代码
TEST(CardCode, InsertsForceSendBeforeTheFirstVal) {
  const CardCase cases[] = {
      {"[card,val=1]", false, "[card,force_send=false,val=1]"},
      {"[card,val=1,val=2]", true, "[card,force_send=true,val=1,val=2]"},
      {",val=]", true, ",force_send=true,val=]"},
      {"[card,Val=1]", true, "[card,Val=1]"},
      {"[card]", true, "[card]"},
      {"[card,val=1] ", true, "[card,val=1] "},
      {"card,val=1", true, "card,val=1"},
      {"", true, ""},
      {"[card,val=閉", true, "[card,val=閉"},  // 閉 is E9 5D: no closing bracket
  };
  for (const CardCase& c : cases) {
    LocalHost host;
    host.Add("构造卡片消息文本代码", 3, host.Answer(c.answer));
    EXPECT_EQ(host.Client().构造卡片消息文本代码("卡片", 3, c.forceSend), c.expected) << c.answer;
    const auto words = host.CallsTo("构造卡片消息文本代码").at(0).words;
    EXPECT_EQ(zt::testkit::TextAt(words[1]), "卡片");
    EXPECT_EQ(words[2], 3u);
  }
}

// A parser of the host's: objects on its own table, which counts what it is
// asked to do.
struct HostParser {
  // Static because the table holds plain functions that receive nothing but the object; the counts
  // therefore outlive a test and need Reset.
  static inline int copies = 0;
  static inline int destroyed = 0;
  static inline std::vector<zt::TextCodeParserObject*> destroyedObjects;

  // Keeps the pointer as well as the count, so a test can tell which object was destroyed: the
  // host's own, the intermediate copy or the caller's.
  static void __stdcall Destroy(zt::TextCodeParserObject* self) {
    ++destroyed;
    destroyedObjects.push_back(self);
  }
  static zt::TextCodeParserObject* __stdcall Copy(zt::TextCodeParserObject* self) {
    ++copies;
    auto* copy = static_cast<zt::TextCodeParserObject*>(HeapAlloc(GetProcessHeap(), 0, 8));
    // The copy inherits the table of its source, so a copy of the copy runs through the same
    // functions.
    copy->table = self->table;
    return copy;
  }
  // Counts the attempt although it yields nothing, so `copies` means copies asked for, not copies
  // made.
  static zt::TextCodeParserObject* __stdcall FailingCopy(zt::TextCodeParserObject*) {
    ++copies;
    return nullptr;
  }
  // Copies onto the failing table: the copy of the copy fails.
  static zt::TextCodeParserObject* __stdcall CopyOnce(zt::TextCodeParserObject* self) {
    // Copy does the counting for this first step; the second attempt then lands in FailingCopy,
    // which brings `copies` to 2.
    zt::TextCodeParserObject* copy = Copy(self);
    copy->table = &kFailingTable;
    return copy;
  }
  // A nonzero answer, to tell the host's table from the placeholder, whose number operations give
  // 0.
  static int32_t __stdcall Number(zt::TextCodeParserObject*, uint32_t, uint32_t) { return 42; }
  static char* __stdcall Text(zt::TextCodeParserObject*, uint32_t, uint32_t) { return nullptr; }
  static char* __stdcall Echo(zt::TextCodeParserObject*, const char*) { return nullptr; }
  static char* __stdcall One(zt::TextCodeParserObject*, uint32_t) { return nullptr; }

  // Filled by position: slot 0 destroys, slot 1 copies, and the rest are operations 2 to 7. The
  // three tables differ in slot 1 alone.
  static constexpr zt::TextCodeParserTable kTable = {Destroy, Copy,   Number, Text,
                                                     Number,  Number, Echo,   One};
  static constexpr zt::TextCodeParserTable kFailingTable = {Destroy, FailingCopy, Number, Text,
                                                            Number,  Number,      Echo,   One};
  static constexpr zt::TextCodeParserTable kCopyOnceTable = {Destroy, CopyOnce, Number, Text,
                                                             Number,  Number,   Echo,   One};
  static void Reset() {
    copies = 0;
    destroyed = 0;
    destroyedObjects.clear();
  }
};

// Takes over a text allocated on the process heap, copying it before the free. A null pointer
// becomes "<null>", so it cannot be confused with an empty text.
std::string HeapTextAndFree(char* text) {
  std::string copy = text ? text : "<null>";
  if (text) HeapFree(GetProcessHeap(), 0, text);
  return copy;
}

class ParserObject : public ::testing::Test {
 protected:
  void SetUp() override { HostParser::Reset(); }
  void Answer(int32_t answer) {
    host_.Add("创建野山桃文本代码解析类对象", 1,
              [answer](const zt::testkit::Call&) { return static_cast<uint32_t>(answer); });
  }
  int32_t CellAnswer() const { return static_cast<int32_t>(zttest::WordOf(&hostCell_)); }

  LocalHost host_;
  zt::TextCodeParserObject hostObject_{&HostParser::kTable};
  zt::TextCodeParserObject* hostCell_ = &hostObject_;
};

TEST_F(ParserObject, APositiveAnswerGivesACopyMadeByTheHostsOwnCopy) {
  Answer(CellAnswer());
  {
    // The inner block ends the parser's life before the final count of destroyed objects is
    // checked.
    zt::TextCodeParser parser = host_.Client().创建野山桃文本代码解析类对象();
    EXPECT_EQ(&parser.Table(), &HostParser::kTable);
    EXPECT_NE(parser.Object(), &hostObject_);
    EXPECT_EQ(parser.Table().operation2(parser.Object(), 0, 0), 42);
    // The host's object went back into its cell, untouched; the host copied
    // twice and destroyed the intermediate copy, never its own object.
    EXPECT_EQ(hostCell_, &hostObject_);
    EXPECT_EQ(HostParser::copies, 2);
    EXPECT_EQ(HostParser::destroyed, 1);
    EXPECT_NE(HostParser::destroyedObjects.at(0), &hostObject_);
    EXPECT_NE(HostParser::destroyedObjects.at(0), parser.Object());
  }
  // The caller's object is destroyed through the host's slot 0.
  EXPECT_EQ(HostParser::destroyed, 2);
  EXPECT_EQ(host_.CallsTo("创建野山桃文本代码解析类对象").size(), 1u);
}

TEST_F(ParserObject, ZeroANegativeAnswerOrAMissingApiGiveAPlaceholder) {
  for (int32_t answer : {0, -1, -2147483647 - 1}) {
    LocalHost host;
    host.Add("创建野山桃文本代码解析类对象", 1,
             [answer](const zt::testkit::Call&) { return static_cast<uint32_t>(answer); });
    zt::TextCodeParser parser = host.Client().创建野山桃文本代码解析类对象();
    EXPECT_EQ(&parser.Table(), &zt::PlaceholderParserTable()) << answer;
  }
  LocalHost missing;
  EXPECT_EQ(&missing.Client().创建野山桃文本代码解析类对象().Table(),
            &zt::PlaceholderParserTable());
  EXPECT_EQ(HostParser::copies, 0);
}

TEST_F(ParserObject, AHostCellWithoutAnObjectOrAFailingCopyGivesAPlaceholder) {
  hostCell_ = nullptr;
  // Registers the cell's address, not its content, so the later changes to hostCell_ and to the
  // object's table take effect without another Answer.
  Answer(CellAnswer());
  EXPECT_EQ(&host_.Client().创建野山桃文本代码解析类对象().Table(), &zt::PlaceholderParserTable());
  EXPECT_EQ(hostCell_, nullptr);

  hostObject_.table = &HostParser::kFailingTable;
  hostCell_ = &hostObject_;
  EXPECT_EQ(&host_.Client().创建野山桃文本代码解析类对象().Table(), &zt::PlaceholderParserTable());
  // The host's object must be back in its cell even when copying it failed.
  EXPECT_EQ(hostCell_, &hostObject_);
  EXPECT_EQ(HostParser::copies, 1);
  // The failed copy produced no object, so there is nothing to destroy, and the host's own object
  // must not be destroyed in its place.
  EXPECT_EQ(HostParser::destroyed, 0);

  // The first copy works, the copy of that copy fails.
  HostParser::Reset();
  hostObject_.table = &HostParser::kCopyOnceTable;
  {
    zt::TextCodeParser parser = host_.Client().创建野山桃文本代码解析类对象();
    // Table() is read through the object, so a null object has to stop the test first.
    ASSERT_NE(parser.Object(), nullptr);
    EXPECT_EQ(&parser.Table(), &zt::PlaceholderParserTable());
  }
  EXPECT_EQ(hostCell_, &hostObject_);
  EXPECT_EQ(HostParser::copies, 2);
  EXPECT_EQ(HostParser::destroyed, 1) << "the host's first copy was destroyed";
}

TEST_F(ParserObject, ThePlaceholderTableDoesNothingUseful) {
  // No function was registered on this host, which is the simplest way to a placeholder.
  zt::TextCodeParser parser = host_.Client().创建野山桃文本代码解析类对象();
  const zt::TextCodeParserTable& table = parser.Table();
  zt::TextCodeParserObject* self = parser.Object();
  EXPECT_EQ(table.operation2(self, 1, 2), 0);
  EXPECT_EQ(table.operation4(self, 1, 2), 0);
  EXPECT_EQ(table.operation5(self, 1, 2), 0);
  // Even an empty result is a heap text that the caller frees; a null pointer would show as
  // "<null>" here.
  EXPECT_EQ(HeapTextAndFree(table.operation3(self, 1, 2)), "");
  EXPECT_EQ(HeapTextAndFree(table.operation6(self, "原文")), "原文");
  // A null text is accepted and answered with an empty one.
  EXPECT_EQ(HeapTextAndFree(table.operation6(self, nullptr)), "");
  EXPECT_EQ(HeapTextAndFree(table.operation7(self, 1)), "");
  // The new parser takes the copy over; it must be a separate object that still uses the
  // placeholder table.
  zt::TextCodeParser copy(table.copy(self));
  EXPECT_NE(copy.Object(), self);
  EXPECT_EQ(&copy.Table(), &table);
  table.destroy(self);  // does nothing: the object stays usable
  EXPECT_EQ(table.operation2(self, 0, 0), 0);
}

}  // namespace
