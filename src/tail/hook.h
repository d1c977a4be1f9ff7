// The outgoing-message hook behind _OnPluginMessage.
#pragma once

#include <optional>
#include <string>

namespace zt {

// The body to send: with a stored tail, the body, CR LF and the tail (a null
// body counts as empty); without one, the body as it came (nullopt for
// nullopt). Calls from several threads run side by side, each with the tail
// as stored when it read the file.
std::optional<std::string> OnOutgoingMessage(const std::optional<std::string>& body);

}  // namespace zt
