// A host's API table served from real stdcall functions of our own. Every
// API added gets a small generated function that takes exactly its argument
// words off the stack (as the host's functions do), records them and answers
// with what a handler returns in edx:eax. A function can be made to take
// another number of words, as a host whose list differs from the client's.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zt::testkit {

struct Call {
  std::string api;
  // Argument words in order; words[0] is the key. Those the function takes
  // off the stack, as far as they lie within the thread's stack.
  std::vector<uint32_t> words;
  int wordCount = 0;    // the words the function takes off the stack, the key included
  uint32_t thread = 0;  // the id of the thread that made the call
};

// Reads a zero-terminated text an argument word points at ("" for 0).
std::string TextAt(uint32_t word);
// The argument word an address travels as.
inline uint32_t WordOf(const void* p) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}
// Two argument words, low first, as one 64-bit value.
inline int64_t Int64At(const std::vector<uint32_t>& words, std::size_t low) {
  return static_cast<int64_t>(static_cast<uint64_t>(words[low]) |
                              (static_cast<uint64_t>(words[low + 1]) << 32));
}

class FakeHost {
 public:
  using Handler = std::function<uint64_t(const Call&)>;
  // Sees every call of its API before the handler answers it, whichever
  // handler is set.
  using Recorder = std::function<void(const Call&)>;

  FakeHost();
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  // Adds an API taking `wordCount` argument words, the key included; returns
  // the function's address. Without a handler the function answers 0.
  uint32_t Add(const std::string& name, int wordCount, Handler handler = {},
               Recorder recorder = {});
  // Replaces the handler; the recorder stays.
  void SetHandler(const std::string& name, Handler handler);
  // From its next call on, the function of `name` takes `wordCount` words
  // off the stack (the key included), whatever its caller pushed.
  void SetWordCount(const std::string& name, int wordCount);
  // The words the function of `name` takes now; nullopt for no such API.
  std::optional<int> WordCount(const std::string& name) const;

  // The table text the host hands to 初始化: {"name":address,...}.
  std::string ApiTable() const;

  // Keeps a text alive for the host's lifetime and returns its address, for
  // handlers that answer with a text the host owns.
  uint32_t KeepText(const std::string& text);

  std::vector<Call> Calls() const;
  std::vector<Call> CallsTo(const std::string& api) const;
  void ClearCalls();

  struct Entry;

 private:
  std::vector<std::unique_ptr<Entry>> entries_;
  std::deque<std::string> kept_;
  mutable std::mutex mutex_;
  std::vector<Call> calls_;

  friend uint64_t DispatchCall(Entry* entry, const uint32_t* args, int wordCount);
};

}  // namespace zt::testkit
