// The tail's process-wide slots. The hook keeps the text it hands the host
// in the calling thread's slot until that thread's next call, so the
// pointer stays valid while the host copies it. An empty optional is an
// absent text.
#pragma once

#include <optional>
#include <string>

#include "zt/base/shared_text.h"
#include "zt/base/thread_texts.h"

namespace zt {

// Set by _AppStart, read by the tail store: absent before the first one,
// empty when the host gave no data directory, else the directory and "/".
extern SharedText DataDirectory;
extern std::optional<std::string> LastTail;  // set by each hook call
extern ThreadTexts LastHookResult;           // returned by the hook, one per thread

// Releases the three in the order above.
void ReleaseTailSlots();

}  // namespace zt
