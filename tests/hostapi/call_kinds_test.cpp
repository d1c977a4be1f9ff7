// The call at the host boundary: argument words of every kind, results of
// every kind, what the host stores through addresses and cells, and the
// client's key and table over its life.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue_host.h"
#include "kind_samples.h"
#include "zt/hostapi/host_api_client.h"

namespace zttest {
namespace {

using zt::Api;

// Allocates from the process heap, the heap a cell gives its block back to. The caller owns the
// block until a cell takes it over.
char* HeapText(const char* text) {
  auto* p = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, std::strlen(text) + 1));
  std::strcpy(p, text);
  return p;
}

// Tells whether a block is still allocated, which is how the tests see a release. Ask right after
// the release is due: a later allocation may reuse the address and make a freed block look held.
bool HeapHolds(const void* block) { return HeapValidate(GetProcessHeap(), 0, block); }

template <typename T>
T* At(uint32_t word) {
  // An address fits one 32-bit argument word only in a 32-bit process; the widening through
  // uintptr_t just makes the cast well formed.
  return reinterpret_cast<T*>(static_cast<uintptr_t>(word));
}

// Builds a block as the host would, from whole words in memory order. Nothing here frees it: the
// cell that the handler stores it into does.
void* HeapBlock(std::vector<uint32_t> words) {
  void* block = HeapAlloc(GetProcessHeap(), 0, words.size() * 4);
  std::memcpy(block, words.data(), words.size() * 4);
  return block;
}

int32_t __stdcall SomeRoutine(int32_t v) { return v; }

TEST(HostCall, EveryArgumentKindArrivesAsItsWords) {
  zt::testkit::FakeHost host;
  uint32_t address = host.Add("全部", 16);
  std::string text = "文字";
  int64_t variable = 0;
  zt::Bytes payload = {1, 2, 3};
  zt::CallHostFunction<zt::result::None>(
      address, "钥匙", zt::kind::Text::Host(text), zt::kind::Int32::Host(-2),
      zt::kind::Flag::Host(true), zt::kind::Flag::Host(false),
      zt::kind::Int64::Host(0x123456789ABCDEF0), zt::kind::Real::Host(1.5),
      zt::kind::Int64Ref::Host(variable), zt::kind::Payload::Host(payload),
      zt::kind::Payload::Host(zt::Bytes()), zt::kind::Routine::Host(&SomeRoutine));

  auto calls = host.Calls();
  ASSERT_EQ(calls.size(), 1u);
  const auto& w = calls[0].words;
  EXPECT_EQ(zt::testkit::TextAt(w[0]), "钥匙");
  EXPECT_EQ(zt::testkit::TextAt(w[1]), text);
  EXPECT_EQ(w[2], 0xFFFFFFFEu);
  EXPECT_EQ(w[3], 1u);
  EXPECT_EQ(w[4], 0u);
  EXPECT_EQ(w[5], 0x9ABCDEF0u);  // low word first
  EXPECT_EQ(w[6], 0x12345678u);
  EXPECT_EQ(w[7], 0u);  // 1.5 is 0x3FF8000000000000
  EXPECT_EQ(w[8], 0x3FF80000u);
  EXPECT_EQ(w[9], WordOf(&variable));
  EXPECT_EQ(w[10], WordOf(payload.data()));
  EXPECT_EQ(w[11], 3u);
  EXPECT_EQ(w[12], 0u);  // an empty payload: no address, no bytes
  EXPECT_EQ(w[13], 0u);
  EXPECT_EQ(w[14], WordOf(reinterpret_cast<const void*>(&SomeRoutine)));
}

class ClientCall : public ::testing::Test {
 protected:
  void SetUp() override { client.Initialize("钥匙", host.Table()); }
  void Answer(Api api, zt::testkit::FakeHost::Handler handler) {
    host.Fake().SetHandler(zt::ApiName(api), std::move(handler));
  }
  std::vector<zt::testkit::Call> CallsTo(Api api) { return host.Fake().CallsTo(zt::ApiName(api)); }

  CatalogueHost host;
  zt::HostApiClient client;
};

TEST_F(ClientCall, ResultsComeBackInTheirKind) {
  Answer(Api::取插件数据目录, [](const zt::testkit::Call&) { return 0; });
  EXPECT_EQ(client.取插件数据目录(), "");  // a null text is the empty text

  Answer(Api::删除好友, [](const zt::testkit::Call&) { return 2; });
  EXPECT_TRUE(client.删除好友(1, 2));
  Answer(Api::删除好友, [](const zt::testkit::Call&) { return 0xFFFFFFFF00000000ull; });
  EXPECT_FALSE(client.删除好友(1, 2));  // only eax carries a flag

  Answer(Api::请求ssoseq, [](const zt::testkit::Call&) { return 0xFFFFFFFFull; });
  EXPECT_EQ(client.请求ssoseq(1), -1);

  Answer(Api::是否被禁言, [](const zt::testkit::Call&) { return 0x8000000000000001ull; });
  EXPECT_EQ(client.是否被禁言(1, 2), static_cast<int64_t>(0x8000000000000001ull));
}

TEST_F(ClientCall, TheHostsTextIsCopiedAndNeverReleased) {
  char* hostText = HeapText("C:\\数据\\");
  Answer(Api::取插件数据目录, [hostText](const zt::testkit::Call&) { return WordOf(hostText); });
  EXPECT_EQ(client.取插件数据目录(), "C:\\数据\\");
  EXPECT_TRUE(HeapHolds(hostText));
  EXPECT_STREQ(hostText, "C:\\数据\\");
  HeapFree(GetProcessHeap(), 0, hostText);
}

TEST_F(ClientCall, AnOptionalTextLeftOutIsAnEmptyTextNotNull) {
  client.处理群验证事件(1, 2, 3, 4, 5, 6);
  auto calls = CallsTo(Api::处理群验证事件);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].words[11], 0u);
  EXPECT_EQ(zt::testkit::TextAt(calls[0].words[11]), "");
}

TEST_F(ClientCall, TheHostStoresIntoTheCallersVariablesAndTextCells) {
  Answer(Api::发送好友消息, [](const zt::testkit::Call& c) {
    *At<int64_t>(c.words[6]) = -77;
    *At<int32_t>(c.words[7]) = 88;
    return 0;
  });
  int64_t sequence = 0;
  int32_t random = 0;
  client.发送好友消息(1, 2, "你好", &sequence, &random);
  EXPECT_EQ(sequence, -77);
  EXPECT_EQ(random, 88);

  char* cookie = HeapText("饼干");
  Answer(Api::登录网页取ck, [cookie](const zt::testkit::Call& c) {
    *At<char*>(c.words[6]) = cookie;
    return 1;
  });
  {
    zt::TextCell cell;
    EXPECT_TRUE(client.登录网页取ck(1, "a", "b", "c", cell));
    EXPECT_EQ(cell.Text(), "饼干");
    EXPECT_TRUE(HeapHolds(cookie));
  }
  EXPECT_FALSE(HeapHolds(cookie));  // the cell gave it back to the process heap
}

TEST_F(ClientCall, BlocksCrossTheBoundaryInTheHostsLayout) {
  void* stored = HeapBlock({1, 2, 0x0809});
  std::vector<uint32_t> seen;
  Answer(Api::TEA加密, [&seen, stored](const zt::testkit::Call& c) {
    const auto* in = *At<const uint8_t*>(c.words[1]);
    uint32_t header[2];
    std::memcpy(header, in, sizeof header);
    seen = {header[0], header[1], in[8], in[9], in[10]};
    *At<void*>(c.words[2]) = stored;
    return 0;
  });
  {
    zt::ByteArrayCell data(zt::Bytes{0x11, 0x22, 0x33});
    zt::ByteArrayCell result;
    client.TEA加密(data, result);
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 3, 0x11, 0x22, 0x33}));
    EXPECT_EQ(result.Contents(), (zt::Bytes{0x09, 0x08}));
  }
  EXPECT_FALSE(HeapHolds(stored));

  std::vector<uint32_t> members;
  Answer(Api::删除群成员_批量, [&members](const zt::testkit::Call& c) {
    const uint32_t* block = *At<uint32_t*>(c.words[5]);
    members.assign(block, block + 2 + 2 * block[1]);
    return 1;
  });
  zt::Int64ArrayCell list({10, -1});
  EXPECT_TRUE(client.删除群成员_批量(1, 2, list, true));
  EXPECT_EQ(members, (std::vector<uint32_t>{1, 2, 10, 0, 0xFFFFFFFF, 0xFFFFFFFF}));

  void* friends = HeapBlock({1, 2, 11, 0, 0, 0, 22, 0, 0, 0});
  Answer(Api::取好友列表, [friends](const zt::testkit::Call& c) {
    *At<void*>(c.words[3]) = friends;
    return 2;
  });
  {
    zt::ArrayCell<zt::FriendInfo> cell;
    EXPECT_EQ(client.取好友列表(1, cell), 2);
    ASSERT_EQ(cell.Count(), 2);
    EXPECT_EQ(cell.Elements()[1].words[0], 22u);
  }
  EXPECT_FALSE(HeapHolds(friends));
}

TEST(Client, CallsNothingBeforeInitializeAndAfterDestroy) {
  CatalogueHost host;
  zt::HostApiClient client;
  EXPECT_EQ(client.取插件数据目录(), "");
  EXPECT_EQ(client.FindApiAddress("取插件数据目录"), 0u);
  client.Initialize("钥匙", host.Table());
  client.取插件数据目录();
  client.Destroy();
  EXPECT_EQ(client.取插件数据目录(), "");
  // Just the call made between Initialize and Destroy reached the host.
  EXPECT_EQ(host.Fake().Calls().size(), 1u);
}

TEST(Client, EachInitializeReplacesKeyAndTableAndCopiesKeepTheirOwn) {
  zt::testkit::FakeHost host;
  std::vector<std::string> calls;  // function and key, as each call saw them
  auto record = [&calls](const char* function) {
    return [&calls, function](const zt::testkit::Call& c) {
      calls.push_back(std::string(function) + " " + zt::testkit::TextAt(c.words[0]));
      return uint64_t{0};
    };
  };
  uint32_t first = host.Add("甲", 1, record("甲"));
  uint32_t second = host.Add("乙", 1, record("乙"));
  auto table = [](uint32_t address) {
    return "{\"取插件数据目录\":" + std::to_string(address) + "}";
  };
  zt::HostApiClient client;
  client.Initialize("钥匙一", table(first));
  client.取插件数据目录();
  zt::HostApiClient copy = client.Copy();
  client.Initialize("钥匙二", table(second));
  client.取插件数据目录();
  copy.取插件数据目录();
  client.Initialize("钥匙三", "{}");
  client.取插件数据目录();
  EXPECT_EQ(calls, (std::vector<std::string>{"甲 钥匙一", "乙 钥匙二", "甲 钥匙一"}));
  EXPECT_EQ(client.FindApiAddress("取插件数据目录"), 0u);
  EXPECT_EQ(copy.FindApiAddress("取插件数据目录"), first);
}

// The table writes addresses above 2^31 as unsigned decimals; the host
// function there must be called. The program is large-address aware.
TEST(Client, CallsAnAddressAboveTwoThousandMillion) {
  constexpr uintptr_t kAddress = 3000000000u;
  void* page = VirtualAlloc(reinterpret_cast<void*>(kAddress & ~0xFFFFu), 0x10000,
                            MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
  ASSERT_NE(page, nullptr) << "the address space above 2^31 is not available";
  zt::testkit::FakeHost host;
  uint32_t target = host.Add("高处", 1);
  auto* jump = reinterpret_cast<unsigned char*>(kAddress);
  int32_t distance = static_cast<int32_t>(target - (kAddress + 5));
  jump[0] = 0xE9;  // jmp rel32 to the host function
  std::memcpy(jump + 1, &distance, 4);

  zt::HostApiClient client;
  client.Initialize("钥匙", "{\"取插件数据目录\":3000000000}");
  client.取插件数据目录();
  EXPECT_EQ(host.Calls().size(), 1u);
  VirtualFree(page, 0, MEM_RELEASE);
}

}  // namespace
}  // namespace zttest
