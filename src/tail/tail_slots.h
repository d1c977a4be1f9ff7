// The tail's process-wide slot.
#pragma once

#include "zt/runtime/shared_text.h"

namespace zt {

// Set by _AppStart, read by the tail store: absent before the first one,
// empty when the host gave no data directory, else the directory and "/".
extern SharedText DataDirectory;

// Releases it, at unload.
void ReleaseTailSlots();

}  // namespace zt
