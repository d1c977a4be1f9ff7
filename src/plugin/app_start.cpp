#include "plugin/app_start.h"

#include "tail/tail_slots.h"
#include "zt/hostapi/host_api_client.h"

namespace zt {

void StartPlugin() { DataDirectory = ApiClient().取插件数据目录() + "/"; }

}  // namespace zt
