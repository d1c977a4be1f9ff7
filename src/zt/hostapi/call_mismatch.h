// Host functions that did not keep to the client's argument list, as the
// guarded call saw them (host_call.h): recorded once per API until cleared,
// from any thread, and told in a line for the host's log.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "zt/hostapi/catalogue.h"
#include "zt/hostapi/host_call.h"

namespace zt {

struct HostCallMismatch {
  Api api;
  int32_t passedWords;           // the key included
  int32_t removedWords;          // what the host function took off the stack
  std::string changedRegisters;  // those it did not preserve, as "ebx, esi"; "" for none
};

// The first faulty call of each API.
class CallMismatches {
 public:
  // Records a faulty call; true when it is the first of its API since the
  // last Clear.
  bool Note(Api api, uint32_t passedWords, const HostCallCheck& check);
  // In the client's order of operations.
  std::vector<HostCallMismatch> List() const;
  void Clear();

 private:
  // 0, or the first faulty call packed (Pack in the source).
  std::array<std::atomic<uint64_t>, kApiCount> seen_{};
};

HostCallMismatch DescribeMismatch(Api api, uint32_t passedWords, const HostCallCheck& check);

// The line for the host's log, GBK: which operation, the words passed and
// removed, the registers changed, and what to send us. Never the key.
std::string MismatchReport(const HostCallMismatch& mismatch);

}  // namespace zt
