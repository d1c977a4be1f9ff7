// The outgoing-message hook behind _OnPluginMessage.
#pragma once

#include "zt/contract/plugin_message.h"

namespace zt {

// The body to send: with a stored tail, the body, CR LF and the tail (a null
// body counts as empty); without one, a copy of the body (null for null).
// The text is kept in the calling thread's slot of LastHookResult and stays
// valid until that thread calls again (or ends, or the plug-in is unloaded):
// another thread's call never releases it. Calls from several threads run
// side by side, each with the tail as stored when it read the file.
const char* OnOutgoingMessage(const PluginMessage* message);

}  // namespace zt
