// The composition root's declaration: the plug-in's entry points put
// together from _AppStart, the settings window and the tail's hook.
#include <optional>
#include <string>

#include "plugin/app_start.h"
#include "plugin/declaration.h"
#include "plugin/maker.h"
#include "tail/hook.h"
#include "ui/settings_window.h"
#include "zt/sdk/plugin.h"

namespace {

void OpenSettings() { zt::OpenSettingsWindow({zt::kPluginName, zt::kMakerGroupNumber}); }

std::optional<std::string> WithStoredTail(const zt::NullableMessage& message) {
  return zt::OnOutgoingMessage(message.body);
}

}  // namespace

zt::Plugin zt::DeclarePlugin() { return TailPlugin({StartPlugin, OpenSettings, WithStoredTail}); }
