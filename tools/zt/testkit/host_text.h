// A text as the host sees it: GBK bytes, which GoogleTest prints in UTF-8,
// so a failing comparison of a Chinese text reads as Chinese. Everything
// else is the std::string it is.
#pragma once

#include <ostream>
#include <string>
#include <utility>

namespace zt::testkit {

class HostText : public std::string {
 public:
  HostText() = default;
  HostText(std::string text) : std::string(std::move(text)) {}  // NOLINT: a text is one
  HostText(const char* text) : std::string(text) {}             // NOLINT
};

// Quoted, in UTF-8; bytes that are no GBK character as \xNN.
void PrintTo(const HostText& text, std::ostream* out);

}  // namespace zt::testkit
