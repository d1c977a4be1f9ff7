/*
 * Asks through the shared client, which BuildRegistration initialises beforehand.
 */
#include "plugin/app_start.h"

#include "base/plugin_state.h"
#include "hostapi/host_api_client.h"

namespace zt {

void StartPlugin() { DataDirectory = ApiClient().取插件数据目录() + "/"; }

}  // namespace zt
