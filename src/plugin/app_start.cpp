#include "plugin/app_start.h"

#include "tail/tail_slots.h"
#include "zt/sdk/plugin.h"

namespace zt {

void StartPlugin() { DataDirectory = Client().取插件数据目录() + "/"; }

}  // namespace zt
