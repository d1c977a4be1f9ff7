#include "plugin/registration_record.h"

#include "plugin/maker.h"
#include "zt/contract/plugin_info_builder.h"

namespace zt {

std::string RenderRegistration(const EntryAddresses& entries) {
  PluginInfoBuilder builder;
  builder.Set_appname(kPluginName);
  builder.Set_author("岚舟");
  // The std::string is needed because two character arrays cannot be joined with +.
  builder.Set_describe(std::string("官方群") + kMakerGroupNumber);
  builder.Set_appv("1.0");
  // All five addresses are plain int32_t, so the compiler would not notice two of them exchanged.
  builder.Set_useproaddres(entries.appStart);
  builder.Set_banproaddres(entries.appEnd);
  builder.Set_unitproaddres(entries.appUnload);
  builder.Set_setproaddres(entries.controlPanel);
  builder.Set_PmDealFunc(entries.onPluginMessage);
  builder.RequestAllPermissions("这是申请所有权限的例子");
  return builder.Render();
}

}  // namespace zt
