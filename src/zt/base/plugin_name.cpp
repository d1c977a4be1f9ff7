#include "zt/base/plugin_name.h"

namespace zt {

std::optional<std::string> PluginName;

}  // namespace zt
