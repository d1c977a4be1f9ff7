/*
 * Stores one string per thread id in a mutex-guarded map; its nodes stay put while other threads'
 * entries come and go, so pointers handed out earlier remain valid.
 */
#include "sdk/thread_results.h"

#include <windows.h>

#include <utility>

namespace zt {

const char* ThreadResults::Keep(std::string text) {
  const uint32_t thread = GetCurrentThreadId();
  std::lock_guard<std::mutex> lock(mutex_);
  std::string& slot = texts_[thread];
  slot.swap(text);  // the previous text goes with `text`, after the lock
  return slot.c_str();
}

void ThreadResults::ReleaseThisThread() {
  // Declared before the lock, so it is freed after the mutex is released.
  std::string previous;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = texts_.find(GetCurrentThreadId());
  if (found == texts_.end()) return;
  previous.swap(found->second);
  texts_.erase(found);
}

void ThreadResults::ReleaseAll() {
  std::map<uint32_t, std::string> all;
  std::lock_guard<std::mutex> lock(mutex_);
  all.swap(texts_);
}

}  // namespace zt
