// The tail's process-wide slots. The hook keeps the text it hands the host
// in the calling thread's slot until that thread's next call, so the
// pointer stays valid while the host copies it.
#pragma once

#include "zt/base/shared_text.h"
#include "zt/base/thread_texts.h"

namespace zt {

extern SharedText DataDirectory;    // set by _AppStart, read by the tail store
extern ThreadTexts LastHookResult;  // returned by the hook, one per thread

// Releases the two in the order above.
void ReleaseTailSlots();

}  // namespace zt
