#include "zt/runtime/plugin_name.h"

namespace zt {

std::optional<std::string> PluginName;

}  // namespace zt
