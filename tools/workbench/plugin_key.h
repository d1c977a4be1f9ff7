// The plug-in key: a secret the host hands a plug-in at registration and
// expects back as the first argument of every API call. Fresh for every run;
// never shown.
#pragma once

#include <string>

namespace workbench {

// 32 hex digits from the system's random source; empty if it failed.
std::string NewPluginKey();

}  // namespace workbench
