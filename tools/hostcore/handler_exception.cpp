/*
 * Recognises the SDK's log line by its shape, lead, entry, "threw" phrase, exception text, and
 * cuts out the two variable parts. Both fixed phrases come from the SDK's header rather than being
 * spelled again here.
 */
#include "hostcore/handler_exception.h"

#include "zt/sdk/escaped_exception.h"

namespace zt::hostcore {

std::optional<HandlerException> HandlerExceptionIn(std::string_view api,
                                                   std::string_view firstText) {
  const std::string_view lead = zt::kEscapedExceptionLead;
  const std::string_view threw = zt::kEscapedExceptionThrew;
  if (api != "输出日志" || firstText.substr(0, lead.size()) != lead) return std::nullopt;
  // The search starts behind the lead, and the first match ends the entry's name, so the same
  // phrase inside the exception's text stays part of `what`.
  const std::size_t at = firstText.find(threw, lead.size());
  if (at == std::string_view::npos) return std::nullopt;
  return HandlerException{std::string(firstText.substr(lead.size(), at - lead.size())),
                          std::string(firstText.substr(at + threw.size()))};
}

std::string HandlerExceptionFinding(const HandlerException& exception) {
  return "a handler of the plug-in threw out of " + exception.entry + ": \"" + exception.what +
         "\"; the SDK caught it, wrote it to the host's log and returned what changes nothing, "
         "so the plug-in did not do its work";
}

}  // namespace zt::hostcore
