// What the process holds, by its own counters: the bytes of every block in
// use on all its heaps (walked, so exact), and the memory committed to it as
// the system counts it (coarse, but it sees memory outside the heaps too).
#pragma once

#include <cstddef>

namespace loadtest {

std::size_t BusyHeapBytes();
std::size_t CommittedBytes();

}  // namespace loadtest
