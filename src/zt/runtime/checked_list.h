// 1-based access to the builder's fixed lists. An index outside the list is
// a fatal fault, never a read past its end.
#pragma once

#include <cstdint>

#include "zt/runtime/fatal_fault.h"

namespace zt {

template <typename List>
auto& CheckedEntry(List& list, int32_t index, int32_t site) {
  if (index < 1) RaiseFatalFault(kFaultIndexBelowOne, site, index);
  if (static_cast<std::size_t>(index) > list.size()) {
    RaiseFatalFault(kFaultIndexAboveRange, site, index);
  }
  return list[static_cast<std::size_t>(index) - 1];
}

}  // namespace zt
