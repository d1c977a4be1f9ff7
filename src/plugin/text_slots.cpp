#include "plugin/text_slots.h"

#include "tail/tail_slots.h"
#include "zt/base/plugin_name.h"

namespace zt {

std::optional<std::string> LastRegistration;

void ReleaseTextSlots() {
  ReleaseTailSlots();
  LastRegistration.reset();
  PluginName.reset();
}

}  // namespace zt
