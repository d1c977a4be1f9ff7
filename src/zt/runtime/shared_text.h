// A process-wide text that one thread replaces while others read it, as the
// data directory is replaced by _AppStart while the hook builds its path: a
// reader gets the old text or the new one, never a released or torn one.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace zt {

class SharedText {
 public:
  SharedText& operator=(std::optional<std::string> value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The old text is released after the lock, by the swap's temporary.
    value_.swap(value);
    return *this;
  }
  void reset() { *this = std::nullopt; }

  // A copy taken under the lock: absent until first set.
  std::optional<std::string> Value() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> value_;
};

}  // namespace zt
