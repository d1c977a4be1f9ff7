// A text slot for each calling thread, for an export whose result must stay
// valid until the same caller calls again: a host calling from several threads
// never sees another call release the text it is still copying.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace zt {

class ThreadTexts {
 public:
  // Replaces the calling thread's text, releasing its previous one, and
  // returns the new text's pointer: null for an absent text.
  const char* Replace(std::optional<std::string> value);
  // Releases the calling thread's text, as its thread ends.
  void ReleaseCurrentThread();
  // Releases every thread's text.
  void reset();

 private:
  std::mutex mutex_;
  std::map<uint32_t, std::string> texts_;  // an absent text has no entry
};

}  // namespace zt
