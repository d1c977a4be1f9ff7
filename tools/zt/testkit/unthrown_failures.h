// Failures the kit found that no entry point has thrown: a thread of the
// plug-in that calls the host after the last entry point returned, or while
// the test waits. The test framework takes them when each test ends and
// fails the test with them (zt/testkit/gtest_hooks.h arranges it), so that
// the author writes no final check to forget. Safe on any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zt::testkit {

// While `kit` lives, `take` hands over its failures not thrown yet.
void WatchUnthrown(const void* kit, std::function<std::vector<std::string>()> take);
// `kit` is gone, leaving `failures`, which the next take hands over.
void EndWatch(const void* kit, std::vector<std::string> failures);
// Every failure not thrown yet, of the kits alive and of those gone, once.
std::vector<std::string> TakeUnthrown();

// What has the test framework take them at each test's end; run once, by
// the first kit made, once the framework is set up.
void SetTestEndHook(void (*hook)());
void HookTestEnds();

}  // namespace zt::testkit
