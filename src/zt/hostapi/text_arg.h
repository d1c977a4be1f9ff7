// A text argument on its way to the host: a zero-terminated GBK text that
// the caller keeps alive during the call. Null and the empty text are the
// same value, and the host always receives a valid address.
#pragma once

#include <string>

namespace zt {

class TextArg {
 public:
  TextArg() = default;
  TextArg(const char* text) : text_(text ? text : "") {}
  TextArg(const std::string& text) : text_(text.c_str()) {}

  const char* CStr() const { return text_; }

 private:
  const char* text_ = "";
};

}  // namespace zt
