// The plug-in's name and its maker's official group chat, named in the
// registration record and shown in the settings window. The group is the
// build's setting ZT_MAKER_GROUP (target zt_maker).
#pragma once

namespace zt {

inline constexpr char kPluginName[] = "Z_落款助手";
inline constexpr char kMakerGroupNumber[] = ZT_MAKER_GROUP;

}  // namespace zt
