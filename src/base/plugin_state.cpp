/*
 * Defines the text slots the exports share and empties them together, the plug-in's name last.
 */
#include "base/plugin_state.h"

namespace zt {

SharedText DataDirectory;
std::optional<std::string> LastTail;
ThreadTexts LastHookResult;
std::optional<std::string> LastRegistration;
std::optional<std::string> PluginName;

void ReleaseTextSlots() {
  DataDirectory.reset();
  LastTail.reset();
  LastHookResult.reset();
  LastRegistration.reset();
  PluginName.reset();
}

}  // namespace zt
