#include "tail/tail_form.h"

#include "zt/text/text.h"

namespace zt {
namespace {

constexpr std::string_view kStoredBreak = "\\n";
constexpr std::string_view kLineBreak = "\r\n";
// CR LF first, so that its CR is not taken for a lone one.
constexpr std::string_view kBreaksToStore[] = {kLineBreak, "\r", "\n"};

}  // namespace

std::string ToStoredForm(std::string_view tail) {
  std::string stored(tail);
  for (std::string_view lineBreak : kBreaksToStore) {
    stored = text::ReplaceAll(stored, lineBreak, kStoredBreak);
  }
  return stored;
}

std::string ToDisplayForm(std::string_view stored) {
  return text::ReplaceAll(stored, kStoredBreak, kLineBreak);
}

}  // namespace zt
