// The plug-in's name and its maker's official group chat, named in the
// registration record and shown in the settings window. Both come from the
// build: ZT_PLUGIN_NAME (target zt_plugin_identity) and the setting
// ZT_MAKER_GROUP (target zt_maker).
#pragma once

namespace zt {

inline constexpr char kPluginName[] = ZT_PLUGIN_NAME;
inline constexpr char kMakerGroupNumber[] = ZT_MAKER_GROUP;

}  // namespace zt
