#include "catalogue_host.h"

#include <string_view>
#include <vector>

#include "kind_samples.h"
#include "zt/hostapi/catalogue_entries.h"
#include "zt/hostapi/catalogue_kinds.h"

namespace zttest {
namespace {

// The words each operation's host function takes, the key included, by the
// test's own account of each kind (kind_samples.h).
struct WordCounter {
  std::vector<int> words = std::vector<int>(zt::kApiCount, 0);
  template <typename Result, typename... Kinds, typename Op>
  void operator()(zt::Api api, const std::vector<int>&, Op) {
    // The leading 1 is the key. Two 64-bit numbers and a 32-bit one make 1 + 2 + 2 + 1 = 6 words.
    words[zt::ApiIndex(api)] = 1 + (0 + ... + Sample<Kinds>::kWords);
  }
};

int WordsOfApi(zt::Api api) {
  // Counted once, on the first call, by walking the whole catalogue.
  static const std::vector<int> words = [] {
    WordCounter counter;
    zt::VisitHostCalls(counter);
    return counter.words;
  }();
  return words[zt::ApiIndex(api)];
}

std::string_view ResultOf(zt::Api api) { return zt::kCatalogue[zt::ApiIndex(api)].result; }

// The top bit is set, so the caller must see the negative number -2147483647.
constexpr uint32_t kInt32Answer = 0x80000001u;
constexpr uint32_t kFlagAnswer = 0x100;  // true, though its low byte is 0
constexpr uint64_t kInt64Answer = 0x8000000100000002ull;
constexpr uint64_t kNoAnswer = 0xDEADBEEFDEADBEEFull;

std::string TextAnswer(zt::Api api) { return std::string("回答") + zt::ApiName(api); }

}  // namespace

CatalogueHost::CatalogueHost() {
  for (std::size_t i = 0; i < zt::kApiCount; ++i) {
    if (zt::kCatalogue[i].local) continue;
    auto api = static_cast<zt::Api>(i);
    std::string_view result = ResultOf(api);
    uint64_t answer = kNoAnswer;
    if (result == "text") answer = host_.KeepText(TextAnswer(api));
    if (result == "int32") answer = kInt32Answer;
    if (result == "flag") answer = kFlagAnswer;
    if (result == "int64") answer = kInt64Answer;
    uint32_t address = host_.Add(zt::ApiName(api), WordsOfApi(api),
                                 [answer](const zt::testkit::Call&) { return answer; });
    apis_.push_back(api);
    served_.push_back({api, address});
  }
}

std::string CatalogueHost::TableWithout(const zt::Api* left) const {
  std::string table = "{";
  for (const Served& s : served_) {
    if (left && s.api == *left) continue;
    // Tests the text rather than the position, so no stray comma appears when the first API is the
    // one left out.
    if (table.size() > 1) table += ",";
    table += "\"" + std::string(zt::ApiName(s.api)) + "\":" + std::to_string(s.address);
  }
  return table + "}";
}

int CatalogueHost::WordCount(zt::Api api) const { return WordsOfApi(api); }

std::string CatalogueHost::ExpectedOutcome(zt::Api api) const {
  std::string_view result = ResultOf(api);
  if (result == "text") return "text:" + TextAnswer(api);
  if (result == "int32") return "int32:" + std::to_string(static_cast<int32_t>(kInt32Answer));
  if (result == "flag") return "flag:1";
  if (result == "int64") return "int64:" + std::to_string(static_cast<int64_t>(kInt64Answer));
  return "none";
}

std::string CatalogueHost::EmptyOutcome(zt::Api api) {
  std::string_view result = ResultOf(api);
  if (result == "text") return "text:";
  if (result == "none") return "none";
  // The empty number and the false flag look alike here: int32:0, int64:0, flag:0.
  return std::string(result) + ":0";
}

}  // namespace zttest
