// The outgoing-message hook behind _OnPluginMessage.
#pragma once

#include "contract/plugin_message.h"

namespace zt {

// The body to send: with a stored tail, the body, CR LF and the tail (a null
// body counts as empty); without one, a copy of the body (null for null).
// The text is kept in LastHookResult and stays valid until the next call.
// Whole calls are serialised, so a host calling from two threads cannot tear
// the result slots; a host that reads a result while another call runs still
// races with that call's release of it.
const char* OnOutgoingMessage(const PluginMessage* message);

}  // namespace zt
