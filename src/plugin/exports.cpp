#include "zt/contract/exports.h"

#include "plugin/app_start.h"
#include "plugin/maker.h"
#include "plugin/registration.h"
#include "plugin/text_slots.h"
#include "tail/hook.h"
#include "ui/settings_window.h"
#include "zt/text/text.h"

extern "C" {

const char* __stdcall ZtInitialize(const char* apiTable, const char* pluginKey) {
  std::string record = zt::BuildRegistration(zt::text::FromC(apiTable), zt::text::FromC(pluginKey));
  zt::LastRegistration = std::move(record);
  return zt::LastRegistration->c_str();
}

int32_t ZtAppStart() {
  zt::StartPlugin();
  return 0;
}

int32_t ZtAppEnd() { return 0; }

int32_t ZtAppUnload() { return 0; }

int32_t ZtControlPanel() {
  return zt::OpenSettingsWindow({zt::kPluginName, zt::kMakerGroupNumber});
}

const char* __stdcall ZtOnPluginMessage(const zt::PluginMessage* message) {
  return zt::OnOutgoingMessage(message);
}

}  // extern "C"
