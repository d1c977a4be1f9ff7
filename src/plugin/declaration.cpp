#include "plugin/declaration.h"

#include <string>
#include <utility>

#include "plugin/maker.h"

namespace zt {

Plugin TailPlugin(EntryWork work) {
  return Plugin(kPluginName, "岚舟", "1.0", std::string("官方群") + kMakerGroupNumber)
      .AllPermissions("这是申请所有权限的例子")
      .OnStart(std::move(work.start))
      .OnSettings(std::move(work.settings))
      .OnNullableMessage(std::move(work.message));
}

}  // namespace zt
