#include "plugin/registration.h"

#include <cstdint>

#include "plugin/registration_record.h"
#include "zt/contract/exports.h"
#include "zt/contract/plugin_info_builder.h"
#include "zt/hostapi/host_api_client.h"

namespace zt {

std::string BuildRegistration(const std::string& apiTable, const std::string& pluginKey) {
  // Key first, then table, the reverse of this function's own parameters; both are strings, so a
  // swap would still compile.
  ApiClient().Initialize(pluginKey, apiTable);
  EntryAddresses entries;
  entries.appStart = EntryAddress(&ZtAppStart);
  entries.appEnd = EntryAddress(&ZtAppEnd);
  entries.appUnload = EntryAddress(&ZtAppUnload);
  entries.controlPanel = EntryAddress(&ZtControlPanel);
  entries.onPluginMessage = EntryAddress(&ZtOnPluginMessage);
  return RenderRegistration(entries);
}

}  // namespace zt
