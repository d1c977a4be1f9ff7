// The plug-in's process-wide text slots. Each export that hands a text to the
// host keeps it in its slot until its next call (the hook: until the same
// thread's next call), so the pointer stays valid while the host copies it.
// An empty optional is an absent text.
#pragma once

#include <optional>
#include <string>

#include "base/shared_text.h"
#include "base/thread_texts.h"

namespace zt {

extern SharedText DataDirectory;                     // set by _AppStart, read by the hook
extern std::optional<std::string> LastTail;          // set by each hook call
extern ThreadTexts LastHookResult;                   // returned by the hook, one per thread
extern std::optional<std::string> LastRegistration;  // returned by 初始化
extern std::optional<std::string> PluginName;        // set by Set_appname

// Releases every text slot in the unload order, PluginName last.
void ReleaseTextSlots();

}  // namespace zt
