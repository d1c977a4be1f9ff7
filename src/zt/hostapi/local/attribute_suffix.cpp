#include "zt/hostapi/local/attribute_suffix.h"

#include "zt/text/text.h"

namespace zt {
namespace {

void AppendItem(text::TextBuilder& out, std::string_view key, std::string_view value) {
  out.Append(",", key, "=", value);
}

}  // namespace

std::string AppendCodeAttributes(std::string_view code, const CodeAttributes& attributes) {
  if (text::LastChar(code) != "]") return std::string(code);
  text::TextBuilder out;
  out.Append(code.substr(0, code.size() - 1));
  if (attributes.wide) AppendItem(out, "wide", text::ToText(*attributes.wide));
  if (attributes.high) AppendItem(out, "high", text::ToText(*attributes.high));
  if (attributes.cartoon) AppendItem(out, "cartoon", *attributes.cartoon ? "true" : "false");
  if (attributes.str) AppendItem(out, "str", *attributes.str);
  if (attributes.time) AppendItem(out, "time", text::ToText(*attributes.time));
  out.Append("]");
  return out.Take();
}

}  // namespace zt
