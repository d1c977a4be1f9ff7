#include "zt/runtime/thread_texts.h"

#include <utility>

#include "zt/runtime/fault_platform.h"

namespace zt {

const char* ThreadTexts::Replace(std::optional<std::string> value) {
  const uint32_t thread = CurrentThreadNumber();
  // The previous text is released after the lock, by the temporary.
  std::string previous;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!value) {
    const auto found = texts_.find(thread);
    if (found != texts_.end()) {
      previous.swap(found->second);
      texts_.erase(found);
    }
    return nullptr;
  }
  std::string& slot = texts_[thread];
  previous = std::exchange(slot, std::move(*value));
  return slot.c_str();
}

void ThreadTexts::ReleaseCurrentThread() { Replace(std::nullopt); }

void ThreadTexts::reset() {
  std::map<uint32_t, std::string> all;
  std::lock_guard<std::mutex> lock(mutex_);
  all.swap(texts_);
}

}  // namespace zt
