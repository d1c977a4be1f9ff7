// This plug-in's registration record, given where its entry points are.
#pragma once

#include <cstdint>
#include <string>

namespace zt {

// Entry addresses as the host reads them: 32-bit signed.
struct EntryAddresses {
  int32_t appStart = 0;
  int32_t appEnd = 0;
  int32_t appUnload = 0;
  int32_t controlPanel = 0;
  int32_t onPluginMessage = 0;
};

// Renews PluginName and the fault report, then renders the record: identity,
// the five entry points, and a request for every permission.
std::string RenderRegistration(const EntryAddresses& entries);

}  // namespace zt
