// An exception that a plug-in on the SDK let out of a handler: the SDK's
// exports contain it, write it to the host's log through 输出日志 and return
// what changes nothing, so the plug-in seems to work. Its hosts of ours find
// it in that log line. Platform-free.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zt::hostcore {

struct HandlerException {
  std::string entry;  // the export whose handler threw ("_AppStart")
  std::string what;   // the exception's text
};

// The exception a call of `api` with `firstText` reports; nullopt for any
// other call.
std::optional<HandlerException> HandlerExceptionIn(std::string_view api,
                                                   std::string_view firstText);
// What a host says of it (GBK).
std::string HandlerExceptionFinding(const HandlerException& exception);

}  // namespace zt::hostcore
