/*
 * Initialises the host client, then gathers the addresses of the exported functions and has the
 * registration record rendered from them.
 */
#include "plugin/registration.h"

#include <cstdint>

#include "contract/exports.h"
#include "contract/plugin_info_builder.h"
#include "hostapi/host_api_client.h"
#include "plugin/registration_record.h"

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
