// The plug-in's name as its registration set it: the record's appname and
// the title of the fault report, for any plug-in. An empty optional is no
// name yet.
#pragma once

#include <optional>
#include <string>

namespace zt {

extern std::optional<std::string> PluginName;  // set by Set_appname

}  // namespace zt
