#include "tail/hook.h"

#include <optional>
#include <string>

#include "tail/tail_store.h"

namespace zt {
namespace {

std::optional<std::string> WithTail(const std::optional<std::string>& body,
                                    const std::string& tail) {
  if (tail.empty()) return body;
  constexpr std::string_view kLineBreak = "\r\n";
  const std::string_view text = body ? std::string_view(*body) : std::string_view();
  // Exactly what it will hold: appending piece by piece would double the
  // buffer, and for a huge body that is the allocation that fails.
  std::string result;
  result.reserve(text.size() + kLineBreak.size() + tail.size());
  result.append(text).append(kLineBreak).append(tail);
  return result;
}

}  // namespace

std::optional<std::string> OnOutgoingMessage(const std::optional<std::string>& body) {
  // No lock around the call: each thread's answer has a slot of its own in
  // the exports, so host threads calling at once do not queue behind one
  // another.
  return WithTail(body, LoadTail());
}

}  // namespace zt
