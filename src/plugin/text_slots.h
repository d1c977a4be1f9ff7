// The texts this plug-in hands the host outside the hook: the registration
// record, kept until 初始化's next call. And the unload order of every text
// slot.
#pragma once

#include <optional>
#include <string>

namespace zt {

extern std::optional<std::string> LastRegistration;  // returned by 初始化

// Releases every text slot in the unload order: the tail's, the record,
// PluginName last.
void ReleaseTextSlots();

}  // namespace zt
