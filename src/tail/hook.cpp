#include "tail/hook.h"

#include <optional>
#include <string>

#include "tail/tail_slots.h"
#include "tail/tail_store.h"

namespace zt {
namespace {

// The plug-in's own copy of the host's record: the host's texts are only
// read during the call, never kept.
struct MessageCopy {
  std::optional<std::string> text1;
  std::optional<std::string> text2;
  std::optional<std::string> text3;
  std::optional<std::string> body;
};

std::optional<std::string> CopyText(const char* p) {
  return p ? std::optional<std::string>(p) : std::nullopt;
}

MessageCopy CopyMessage(const PluginMessage& m) {
  return {CopyText(m.text1), CopyText(m.text2), CopyText(m.text3), CopyText(m.body)};
}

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

const char* OnOutgoingMessage(const PluginMessage* message) {
  // No lock around the call: each thread's result has a slot of its own, so
  // host threads calling at once do not queue behind one another.
  const MessageCopy copy = message ? CopyMessage(*message) : MessageCopy{};
  return LastHookResult.Replace(WithTail(copy.body, LoadTail()));
}

}  // namespace zt
