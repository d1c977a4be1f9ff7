// The plug-in's name and its maker's official group chat, named in the
// registration record and shown in the settings window.
#pragma once

namespace zt {

inline constexpr char kPluginName[] = ZT_PLUGIN_NAME;
inline constexpr char kMakerGroupNumber[] = "123456789";

}  // namespace zt
