#include "zt/hostapi/local/card_code.h"

#include "zt/text/text.h"

namespace zt {

std::string InsertForceSend(std::string_view code, bool forceSend) {
  if (text::LastChar(code) != "]") return std::string(code);
  const int comma = text::Find(code, ",val=");
  if (comma == -1) return std::string(code);
  text::TextBuilder out;
  out.Append(code.substr(0, comma), "force_send=", forceSend ? "true" : "false", ",",
             code.substr(comma));
  return out.Take();
}

}  // namespace zt
