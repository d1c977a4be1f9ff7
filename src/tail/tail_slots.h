// The tail's process-wide slots. An empty optional is an absent text.
#pragma once

#include <optional>
#include <string>

#include "zt/base/shared_text.h"

namespace zt {

// Set by _AppStart, read by the tail store: absent before the first one,
// empty when the host gave no data directory, else the directory and "/".
extern SharedText DataDirectory;
extern std::optional<std::string> LastTail;  // set by each hook call

// Releases the two in the order above.
void ReleaseTailSlots();

}  // namespace zt
