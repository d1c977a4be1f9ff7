#include "plugin/app_start.h"

#include <string>

#include "tail/tail_slots.h"
#include "zt/sdk/plugin.h"

namespace zt {

void StartPlugin() {
  const std::string directory = Client().取插件数据目录();
  DataDirectory = directory.empty() ? std::string() : directory + "/";
}

}  // namespace zt
