/*
 * Keeps one process-wide registry, under one mutex, of callbacks for live kits and failures left
 * by ended ones; a take drains the leftovers first, then asks each live kit.
 */
#include "zt/testkit/unthrown_failures.h"

#include <atomic>
#include <map>
#include <mutex>

namespace zt::testkit {
namespace {

struct Watched {
  std::mutex mutex;
  std::map<const void*, std::function<std::vector<std::string>()>> kits;
  std::vector<std::string> left;  // by kits gone
};

Watched& TheWatched() {
  static Watched* watched = new Watched;  // kits may outlive static destruction
  return *watched;
}

std::atomic<void (*)()> testEndHook{nullptr};

}  // namespace

void WatchUnthrown(const void* kit, std::function<std::vector<std::string>()> take) {
  std::lock_guard<std::mutex> lock(TheWatched().mutex);
  TheWatched().kits[kit] = std::move(take);
}

void EndWatch(const void* kit, std::vector<std::string> failures) {
  // One lock covers both steps, so no take can fall between the erase and the handover.
  std::lock_guard<std::mutex> lock(TheWatched().mutex);
  TheWatched().kits.erase(kit);
  for (std::string& failure : failures) TheWatched().left.push_back(std::move(failure));
}

std::vector<std::string> TakeUnthrown() {
  std::lock_guard<std::mutex> lock(TheWatched().mutex);
  std::vector<std::string> taken = std::move(TheWatched().left);
  TheWatched().left.clear();
  for (const auto& [kit, take] : TheWatched().kits) {
    // Runs with the mutex held, so a callback must not call back into this registry: std::mutex is
    // not recursive.
    for (std::string& failure : take()) taken.push_back(std::move(failure));
  }
  return taken;
}

void SetTestEndHook(void (*hook)()) { testEndHook = hook; }

void HookTestEnds() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A null hook still uses up the flag, so SetTestEndHook must come before the first call.
    if (void (*hook)() = testEndHook.load()) hook();
  });
}

}  // namespace zt::testkit
