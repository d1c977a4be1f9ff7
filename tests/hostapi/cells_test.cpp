// Cells across calls: what a cell owns when the host stores into it, leaves
// it alone or replaces the caller's block, and blocks whose header claims
// more than the heap block holds.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "catalogue_host.h"
#include "kind_samples.h"
#include "zt/hostapi/host_api_client.h"

namespace zttest {
namespace {

using zt::Api;

static_assert(!std::is_copy_constructible_v<zt::TextCell> &&
                  !std::is_move_constructible_v<zt::ByteArrayCell> &&
                  !std::is_move_assignable_v<zt::Int64ArrayCell> &&
                  !std::is_move_constructible_v<zt::ArrayCell<zt::FriendInfo>>,
              "the host may hold a cell's address, so a cell stays where it is");

std::size_t ProcessHeapBusyBytes() {
  HANDLE heap = GetProcessHeap();
  std::size_t busy = 0;
  HeapLock(heap);
  PROCESS_HEAP_ENTRY entry = {};
  while (HeapWalk(heap, &entry)) {
    if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
  }
  HeapUnlock(heap);
  return busy;
}

bool HeapHolds(const void* block) { return HeapValidate(GetProcessHeap(), 0, block); }

// A block of `bytes` from the process heap whose header says 1 and `count`.
void* ClaimingBlock(std::size_t bytes, int32_t count) {
  auto* block = static_cast<int32_t*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes));
  block[0] = 1;
  if (bytes >= 8) block[1] = count;
  return block;
}

// The cell an argument word points at.
void** CellAt(uint32_t word) { return reinterpret_cast<void**>(static_cast<uintptr_t>(word)); }

class CellTest : public ::testing::Test {
 protected:
  void SetUp() override { client.Initialize("钥匙", host.Table()); }
  // The host of `api` notes the block of the cell in argument word
  // `cellWord`, then stores the next block of `stored` there; a null entry,
  // or none left, leaves the cell alone.
  void StoreInto(Api api, int cellWord) {
    host.Fake().SetHandler(zt::ApiName(api), [this, cellWord](const zt::testkit::Call& c) {
      seen.push_back(*CellAt(c.words[cellWord]));
      void* block = next < stored.size() ? stored[next++] : nullptr;
      if (block) *CellAt(c.words[cellWord]) = block;
      return 1;
    });
  }

  CatalogueHost host;
  zt::HostApiClient client;
  std::vector<void*> stored;
  std::vector<const void*> seen;
  std::size_t next = 0;
};

TEST_F(CellTest, OneCellOverAThousandCallsKeepsTheHeapFlat) {
  constexpr int kCalls = 1000;
  constexpr std::size_t kBlockBytes = 64 * 1024;
  host.Fake().SetHandler(zt::ApiName(Api::取好友列表), [](const zt::testkit::Call& c) {
    *CellAt(c.words[3]) = ClaimingBlock(kBlockBytes, (kBlockBytes - 8) / 16);
    return 1;
  });
  zt::ArrayCell<zt::FriendInfo> cell;
  client.取好友列表(1, cell);  // warm-up: the cell now holds one block
  const std::size_t before = ProcessHeapBusyBytes();
  for (int i = 0; i < kCalls; ++i) client.取好友列表(1, cell);
  const std::size_t after = ProcessHeapBusyBytes();
  EXPECT_EQ(cell.Count(), static_cast<int32_t>((kBlockBytes - 8) / 16));
  EXPECT_LT(after, before + 4 * kBlockBytes) << "grew by " << (after - before) / 1024 << " KB";
}

TEST_F(CellTest, TheCallersBlockIsKeptUntilTheHostReplacesItThenReleased) {
  void* replacement = ClaimingBlock(8 + 8, 1);
  stored = {nullptr, replacement};  // the first call leaves the cell alone
  StoreInto(Api::删除群成员_批量, 5);
  zt::Int64ArrayCell members({10, -1});
  client.删除群成员_批量(1, 2, members, true);
  EXPECT_EQ(members.Elements(), (std::vector<int64_t>{10, -1}));
  client.删除群成员_批量(1, 2, members, true);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], seen[0]) << "the cell kept its block for the second call";
  EXPECT_EQ(members.Count(), 1);
  EXPECT_FALSE(HeapHolds(seen[0])) << "the replaced block of the caller's was released";
  EXPECT_TRUE(HeapHolds(replacement));
  members.Reset();
  EXPECT_FALSE(HeapHolds(replacement));
  EXPECT_EQ(members.Count(), 0);
}

TEST_F(CellTest, AHostTextReplacedByTheNextIsReleasedAndResetEmptiesTheCell) {
  std::vector<char*> texts;
  host.Fake().SetHandler(zt::ApiName(Api::登录网页取ck), [&texts](const zt::testkit::Call& c) {
    char* text = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, 4));
    std::memcpy(text, texts.empty() ? "甲" : "乙", 3);
    texts.push_back(text);
    *reinterpret_cast<char**>(CellAt(c.words[6])) = text;
    return 1;
  });
  zt::TextCell cell;
  client.登录网页取ck(1, "a", "b", "c", cell);
  client.登录网页取ck(1, "a", "b", "c", cell);
  EXPECT_EQ(cell.Text(), "乙");
  EXPECT_FALSE(HeapHolds(texts[0]));
  cell.Reset();
  EXPECT_FALSE(HeapHolds(texts[1]));
  EXPECT_EQ(cell.Text(), "");
}

struct ClaimCase {
  const char* what;
  std::size_t bytes;  // of the heap block
  int32_t count;      // its header's claim
  int32_t expected;   // as 16-byte records
};

TEST_F(CellTest, ABlockThatClaimsMoreThanItHoldsReadsAsEmpty) {
  const ClaimCase cases[] = {
      {"exact", 8 + 3 * 16, 3, 3},
      {"room to spare", 8 + 3 * 16 + 5, 3, 3},
      {"one record short", 8 + 3 * 16 - 1, 3, 0},
      {"64 MB claimed in 24 bytes", 24, 4 << 20, 0},
      {"2^28 records: 2^32 bytes, wrapping", 64, 1 << 28, 0},
      {"negative", 64, -3, 0},
      {"no room for the count", 4, 0, 0},
  };
  for (const ClaimCase& c : cases) {
    SCOPED_TRACE(c.what);
    stored = {ClaimingBlock(c.bytes, c.count)};
    next = 0;
    StoreInto(Api::取好友列表, 3);
    zt::ArrayCell<zt::FriendInfo> cell;
    client.取好友列表(1, cell);
    EXPECT_EQ(cell.Count(), c.expected);
    EXPECT_EQ(cell.Elements().size(), static_cast<std::size_t>(c.expected));
  }
}

TEST_F(CellTest, ByteAndInt64BlocksAreBoundedByTheirHeapBlocks) {
  void* bytes = ClaimingBlock(12, 4096);
  host.Fake().SetHandler(zt::ApiName(Api::TEA加密), [bytes](const zt::testkit::Call& c) {
    *CellAt(c.words[2]) = bytes;
    return 0;
  });
  zt::ByteArrayCell data(zt::Bytes{1});
  zt::ByteArrayCell result;
  client.TEA加密(data, result);
  EXPECT_TRUE(result.Contents().empty()) << "4 bytes held, 4096 claimed";

  stored = {ClaimingBlock(64, 1 << 28)};
  StoreInto(Api::删除群成员_批量, 5);
  zt::Int64ArrayCell members;
  client.删除群成员_批量(1, 2, members, true);
  EXPECT_EQ(members.Count(), 0);
  EXPECT_TRUE(members.Elements().empty());
}

}  // namespace
}  // namespace zttest
