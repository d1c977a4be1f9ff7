// The byte-payload operations against host functions that record their
// argument words: the bytes arrive as address and count in the last two
// words, the codes come back with the item's attributes, and the QR code
// comes back through a byte-array cell.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "local_host.h"

namespace {

using zt::Bytes;
using zttest::LocalHost;

// The halves differ, so an exchange of the two words would show: the low word is 0x22222222, the
// high word 0x11111111.
constexpr int64_t kAccount = 0x1111111122222222;
constexpr int64_t kTarget = -3;  // words 0xFFFFFFFD, 0xFFFFFFFF
// Low word 6, high word 5.
constexpr int64_t kThird = 0x0000000500000006;

// One argument word the host must receive: a number, or the address of a
// text with these bytes.
struct Word {
  bool isText;
  // Compared only when isText is false; for a text it stays 0, as the address is not known
  // beforehand.
  uint32_t value;
  std::string text;
};
Word N(uint32_t v) { return {false, v, ""}; }
Word T(const std::string& t) { return {true, 0, t}; }
// Splits a number into its two argument words, the low one first. The shift works on the unsigned
// value, so a negative number keeps its bits: -3 gives 0xFFFFFFFD, then 0xFFFFFFFF.
std::vector<Word> Int64(int64_t v) {
  return {N(static_cast<uint32_t>(v)), N(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32))};
}
// Strings the parts together in the order given, so that a two-word number and single words can
// stand side by side in one list.
std::vector<Word> Join(std::initializer_list<std::vector<Word>> parts) {
  std::vector<Word> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct PayloadCase {
  const char* api;
  // The words before the data address and count, after the key.
  std::vector<Word> leading;
  // Calls the operation with the payload; the answer as text.
  std::function<std::string(const zt::HostApiClient&, const Bytes&)> call;
};

// PayloadHost derives each function's word count from the leading list, so a word added or dropped
// here changes both what is served and what is expected.
std::vector<PayloadCase> Cases() {
  const auto account = Int64(kAccount);
  const auto target = Int64(kTarget);
  return {
      {"上传好友图片", Join({account, target, {N(1)}}),
       [](const zt::HostApiClient& c, const Bytes& b) {
         // Only the flag after the two numbers becomes a leading word, true as 1. The width 1,
         // height 2, cartoon flag and text behind the payload are absent from the expected words,
         // as they belong to the suffix of the answer.
         return c.上传好友图片(kAccount, kTarget, true, b, 1, 2, true, "文");
       }},
      {"上传群图片", Join({account, target, {N(0)}}),
       [](const zt::HostApiClient& c, const Bytes& b) {
         return c.上传群图片(kAccount, kTarget, false, b);
       }},
      {"上传好友语音", Join({account, target, {N(0xFFFFFFF9), T("语音")}}),
       [](const zt::HostApiClient& c, const Bytes& b) {
         // -7 must arrive as the one word 0xFFFFFFF9. The 3 is the time of the suffix and is not
         // among the expected words.
         return c.上传好友语音(kAccount, kTarget, -7, "语音", b, 3);
       }},
      {"上传群语音", Join({account, target, {N(8), T("")}}),
       [](const zt::HostApiClient& c, const Bytes& b) {
         return c.上传群语音(kAccount, kTarget, 8, "", b);
       }},
      {"上传头像", account,
       [](const zt::HostApiClient& c, const Bytes& b) { return c.上传头像(kAccount, b); }},
      {"上传群头像", Join({account, target}),
       [](const zt::HostApiClient& c, const Bytes& b) {
         // This operation answers with a bool, which is turned into text to fit the common
         // signature of the cases.
         return std::string(c.上传群头像(kAccount, kTarget, b) ? "true" : "false");
       }},
      {"发送群公告",
       Join({account, target, {T("一"), T("二"), T("三"), N(1), N(0), N(1), N(1), N(0)}}),
       [](const zt::HostApiClient& c, const Bytes& b) {
         // The payload stands between the second and third text in the C++ call, yet its address
         // and count still go last: the words are the three texts, then the five flags as 1, 0, 1,
         // 1, 0.
         return c.发送群公告(kAccount, kTarget, "一", "二", b, "三", true, false, true, true,
                             false);
       }},
      {"上传小视频", Join({account, target, {T("视频")}}),
       [](const zt::HostApiClient& c, const Bytes& b) {
         return c.上传小视频(kAccount, kTarget, "视频", b, 4, 5, 6);
       }},
      {"上传照片墙图片", account,
       [](const zt::HostApiClient& c, const Bytes& b) { return c.上传照片墙图片(kAccount, b); }},
      {"上传频道图片", Join({account, target, Int64(kThird)}),
       [](const zt::HostApiClient& c, const Bytes& b) {
         return c.上传频道图片(kAccount, kTarget, kThird, b, 7, 8, false);
       }},
      {"上传群聊语音红包匹配语音", Join({account, target}),
       [](const zt::HostApiClient& c, const Bytes& b) {
         return c.上传群聊语音红包匹配语音(kAccount, kTarget, b);
       }},
  };
}

// Serves every case's API; each records the bytes it could read at the data
// address during the call.
class PayloadHost {
 public:
  explicit PayloadHost(const std::string& answer) {
    const uint32_t text = host_.Fake().KeepText(answer);
    for (const PayloadCase& c : Cases()) {
      const int words = 1 + static_cast<int>(c.leading.size()) + 2;
      host_.Add(c.api, words, [this, text, words](const zt::testkit::Call& call) -> uint64_t {
        const uint32_t data = call.words[words - 2];
        const int32_t count = static_cast<int32_t>(call.words[words - 1]);
        seen_ = data && count > 0 ? zt::BytesFromMemory(reinterpret_cast<const void*>(data), count)
                                  : Bytes();
        return call.api == "上传群头像" ? 1 : text;
      });
    }
  }
  LocalHost& Host() { return host_; }
  const Bytes& Seen() const { return seen_; }

 private:
  LocalHost host_;
  Bytes seen_;
};

std::string Describe(const Word& w) {
  return w.isText ? "text " + w.text : std::to_string(w.value);
}

TEST(BytePayloads, EveryOperationSendsItsWordsWithAddressAndCountLast) {
  PayloadHost host("[pic]");
  const Bytes payload = {0x01, 0x00, 0xFF, 0x5C, 0x22};
  for (const PayloadCase& c : Cases()) {
    SCOPED_TRACE(c.api);
    c.call(host.Host().Client(), payload);
    const auto calls = host.Host().CallsTo(c.api);
    ASSERT_EQ(calls.size(), 1u);
    const auto& words = calls[0].words;
    ASSERT_EQ(words.size(), c.leading.size() + 3);
    EXPECT_EQ(zt::testkit::TextAt(words[0]), zttest::kPluginKey);
    for (std::size_t i = 0; i < c.leading.size(); ++i) {
      const Word& w = c.leading[i];
      if (w.isText) {
        EXPECT_EQ(zt::testkit::TextAt(words[1 + i]), w.text) << "word " << 1 + i;
      } else {
        EXPECT_EQ(words[1 + i], w.value) << "word " << 1 + i << ", expected " << Describe(w);
      }
    }
    EXPECT_EQ(words[words.size() - 2], zttest::WordOf(payload.data()));
    EXPECT_EQ(words.back(), payload.size());
    EXPECT_EQ(host.Seen(), payload);
  }
}

TEST(BytePayloads, AnEmptyArrayIsSentAsAddressZeroAndCountZero) {
  PayloadHost host("[pic]");
  for (const PayloadCase& c : Cases()) {
    SCOPED_TRACE(c.api);
    c.call(host.Host().Client(), Bytes());
    // Taken by value, because CallsTo returns a temporary vector and a reference into it would
    // dangle after this line.
    const auto words = host.Host().CallsTo(c.api).at(0).words;
    EXPECT_EQ(words[words.size() - 2], 0u);
    EXPECT_EQ(words.back(), 0u);
  }
}

TEST(BytePayloads, ManyMegabytesGoOverInPlace) {
  PayloadHost host("[pic]");
  Bytes big(16u << 20);
  // Marks the start of each 4096-byte page with its page number modulo 256: page 257, for
  // instance, gets 1. A shifted or repeated page would thus show.
  for (std::size_t i = 0; i < big.size(); i += 4096) big[i] = static_cast<uint8_t>(i >> 12);
  // The last byte is no page start and would otherwise be zero, so a payload cut short at its end
  // shows too.
  big.back() = 0xAB;
  EXPECT_EQ(host.Host().Client().上传小视频(kAccount, kTarget, "", big),
            "[pic,wide=0,high=0,time=0]");
  const auto words = host.Host().CallsTo("上传小视频").at(0).words;
  EXPECT_EQ(words[words.size() - 2], zttest::WordOf(big.data()));
  EXPECT_EQ(words.back(), big.size());
  EXPECT_EQ(host.Seen(), big);
}

TEST(BytePayloads, AMissingApiIsNotCalledAndGivesTheEmptyResult) {
  LocalHost host;
  host.Add("输出日志", 4);
  const Bytes payload = {1, 2, 3};
  for (const PayloadCase& c : Cases()) {
    SCOPED_TRACE(c.api);
    // The std::string makes this a comparison of contents; two const char pointers would be
    // compared by address.
    EXPECT_EQ(c.call(host.Client(), payload), c.api == std::string("上传群头像") ? "false" : "");
  }
  EXPECT_TRUE(host.Fake().Calls().empty());
}

struct SuffixCase {
  const char* answer;  // what the host returns
  std::function<std::string(const zt::HostApiClient&)> call;
  const char* expected;
};

// The attributes go in only when the answer's last character is a closing bracket: a trailing
// blank, a plain message or an empty answer comes back unchanged, while "]" alone is enough.
TEST(AttributeSuffix, IsInsertedBeforeTheFinalBracketInTheKeysOrder) {
  const Bytes b = {9};
  const SuffixCase cases[] = {
      {"[pic=1]", [&](const zt::HostApiClient& c) { return c.上传好友图片(1, 2, false, b); },
       "[pic=1,wide=0,high=0,cartoon=false,str=]"},
      {"[pic=1]",
       [&](const zt::HostApiClient& c) {
         // The text itself ends in a bracket, so the result ends in two: the first from the text,
         // the second the answer's own, moved behind the attributes.
         return c.上传群图片(1, 2, true, b, -1, 300, true, "说明]");
       },
       "[pic=1,wide=-1,high=300,cartoon=true,str=说明]]"},
      {"]", [&](const zt::HostApiClient& c) { return c.上传好友图片(1, 2, false, b, 5, 6); },
       ",wide=5,high=6,cartoon=false,str=]"},
      {"[pic=1] ", [&](const zt::HostApiClient& c) { return c.上传好友图片(1, 2, false, b, 5); },
       "[pic=1] "},
      {"上传失败", [&](const zt::HostApiClient& c) { return c.上传群图片(1, 2, false, b, 5); },
       "上传失败"},
      {"", [&](const zt::HostApiClient& c) { return c.上传好友图片(1, 2, false, b, 5); }, ""},
      // 閉 is E9 5D: its trail byte is no closing bracket.
      {"上傳失敗：連線已關閉",
       [&](const zt::HostApiClient& c) { return c.上传好友图片(1, 2, false, b); },
       "上傳失敗：連線已關閉"},
      {"[pic=閉]", [&](const zt::HostApiClient& c) { return c.上传好友图片(1, 2, false, b); },
       "[pic=閉,wide=0,high=0,cartoon=false,str=]"},
      {"[Voice=x]", [&](const zt::HostApiClient& c) { return c.上传好友语音(1, 2, 0, "", b); },
       "[Voice=x,time=0]"},
      {"[Voice=x]",
       [&](const zt::HostApiClient& c) { return c.上传群语音(1, 2, 0, "", b, -2147483647 - 1); },
       "[Voice=x,time=-2147483648]"},
      {"[video]",
       [&](const zt::HostApiClient& c) { return c.上传小视频(1, 2, "", b, 640, 480, 15); },
       "[video,wide=640,high=480,time=15]"},
      {"[channel]", [&](const zt::HostApiClient& c) { return c.上传频道图片(1, 2, 3, b); },
       "[channel,wide=0,high=0,cartoon=false]"},
      {"[channel]",
       [&](const zt::HostApiClient& c) { return c.上传频道图片(1, 2, 3, b, 1, 2, true); },
       "[channel,wide=1,high=2,cartoon=true]"},
      // Operations without a suffix return the host's text as it is.
      {"[pic=1]", [&](const zt::HostApiClient& c) { return c.上传头像(1, b); }, "[pic=1]"},
      {"[pic=1]", [&](const zt::HostApiClient& c) { return c.发送群公告(1, 2, "", ""); },
       "[pic=1]"},
  };
  for (const SuffixCase& c : cases) {
    // The answer is fixed when the host is built, hence a new host for each case.
    PayloadHost host(c.answer);
    EXPECT_EQ(c.call(host.Host().Client()), c.expected) << "host answer \"" << c.answer << "\"";
  }
}

TEST(AttributeSuffix, AHostAnsweringNullGivesTheEmptyText) {
  LocalHost host;
  // Eight words: the key, two numbers of two words each, the flag, address and count.
  host.Add("上传好友图片", 8);
  EXPECT_EQ(host.Client().上传好友图片(1, 2, false, Bytes{1}), "");
  // Shows that the empty text came from a call that was made; a missing API would give the same
  // text without one.
  EXPECT_EQ(host.CallsTo("上传好友图片").size(), 1u);
}

// The QR-code operation: key, the number in two words, the cell's address.
class QrCode : public ::testing::Test {
 protected:
  static constexpr const char* kApi = "QQ列表_二维码登录_拉取二维码";

  void Serve(std::function<void(void** cell)> onCall) {
    const uint32_t answer = host_.Fake().KeepText("二维码已生成");
    host_.Add(kApi, 4, [this, answer, onCall](const zt::testkit::Call& call) -> uint64_t {
      void** cell = reinterpret_cast<void**>(static_cast<uintptr_t>(call.words[3]));
      const auto* block = static_cast<const int32_t*>(*cell);
      heldBefore_ = block ? std::vector<int32_t>{block[0], block[1]} : std::vector<int32_t>{};
      onCall(cell);
      return answer;
    });
  }

  LocalHost host_;
  std::vector<int32_t> heldBefore_;
};

TEST_F(QrCode, AHostThatLeavesTheCellAloneGivesAnEmptyArrayAndItsText) {
  Serve([](void**) {});
  Bytes picture = {7, 7, 7};
  EXPECT_EQ(host_.Client().QQ列表_二维码登录_拉取二维码(kAccount, picture), "二维码已生成");
  EXPECT_TRUE(picture.empty());
  // The cell held an empty block: 1, then the count 0.
  EXPECT_EQ(heldBefore_, (std::vector<int32_t>{1, 0}));
  const auto words = host_.CallsTo(kApi).at(0).words;
  EXPECT_EQ(zt::testkit::Int64At(words, 1), kAccount);
}

TEST_F(QrCode, TheBlockTheHostStoresReplacesTheArray) {
  // The length 10 is given because the literal ends in zero bytes; without it the string would
  // stop after 8. With the filler the picture has 100010 bytes.
  const std::string png = std::string("\x89PNG\r\n\x1A\n\0\0", 10) + std::string(100000, 'q');
  void* replaced = nullptr;
  void* stored = nullptr;
  Serve([&png, &replaced, &stored](void** cell) {
    // The host neither releases nor keeps the empty block it replaces.
    replaced = *cell;
    // Two 4-byte header fields, 1 and the byte count, precede the data, hence the 8. The block
    // comes from the process heap because the client gives it back there.
    auto* block = static_cast<int32_t*>(HeapAlloc(GetProcessHeap(), 0, 8 + png.size()));
    block[0] = 1;
    block[1] = static_cast<int32_t>(png.size());
    std::memcpy(block + 2, png.data(), png.size());
    *cell = stored = block;
  });
  Bytes picture = {1};
  EXPECT_EQ(host_.Client().QQ列表_二维码登录_拉取二维码(kAccount, picture), "二维码已生成");
  EXPECT_EQ(std::string(picture.begin(), picture.end()), png);
  // Both went back to the process heap: the empty block and the host's.
  EXPECT_FALSE(HeapValidate(GetProcessHeap(), 0, replaced));
  EXPECT_FALSE(HeapValidate(GetProcessHeap(), 0, stored));
}

TEST_F(QrCode, AHostThatEmptiesTheCellGivesAnEmptyArray) {
  Serve([](void** cell) { *cell = nullptr; });
  Bytes picture = {1, 2};
  EXPECT_EQ(host_.Client().QQ列表_二维码登录_拉取二维码(kAccount, picture), "二维码已生成");
  EXPECT_TRUE(picture.empty());
}

// Unlike a host that leaves the cell alone, which empties the array, an API absent from the table
// must leave the caller's bytes untouched.
TEST(QrCodeMissing, AMissingApiLeavesTheArrayAsItWas) {
  LocalHost host;
  host.Add("输出日志", 4);
  Bytes picture = {4, 5};
  EXPECT_EQ(host.Client().QQ列表_二维码登录_拉取二维码(kAccount, picture), "");
  // The parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(picture, (Bytes{4, 5}));
  EXPECT_TRUE(host.Fake().Calls().empty());
}

}  // namespace
