// A text as the host sees it: GBK bytes, which GoogleTest prints in UTF-8,
// so a failing comparison of a Chinese text reads as Chinese, also on the
// side of the literal or std::string it is compared with. Everything else
// is the std::string it is.
#pragma once

#include <gtest/gtest-printers.h>

#include <optional>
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

// What a comparison with a HostText prints for the other side.
inline std::string PrintedAsHostText(const std::string& text) {
  return testing::PrintToString(HostText(text));
}
inline std::string PrintedAsHostText(const char* text) {
  return text ? PrintedAsHostText(std::string(text)) : "NULL";
}

}  // namespace zt::testkit

// GoogleTest prints a literal compared with a HostText as an address, and a
// std::string as \x escapes; these print it as the HostText is printed.
namespace testing::internal {

#define ZT_TESTKIT_PRINT_AS_HOST_TEXT(Operand, Other) \
  template <>                                         \
  class FormatForComparison<Operand, Other> {         \
   public:                                            \
    static std::string Format(Operand const& value) { \
      return zt::testkit::PrintedAsHostText(value);   \
    }                                                 \
  }
ZT_TESTKIT_PRINT_AS_HOST_TEXT(const char*, zt::testkit::HostText);
ZT_TESTKIT_PRINT_AS_HOST_TEXT(char*, zt::testkit::HostText);
ZT_TESTKIT_PRINT_AS_HOST_TEXT(std::string, zt::testkit::HostText);
ZT_TESTKIT_PRINT_AS_HOST_TEXT(const char*, std::optional<zt::testkit::HostText>);
ZT_TESTKIT_PRINT_AS_HOST_TEXT(char*, std::optional<zt::testkit::HostText>);
ZT_TESTKIT_PRINT_AS_HOST_TEXT(std::string, std::optional<zt::testkit::HostText>);
#undef ZT_TESTKIT_PRINT_AS_HOST_TEXT

}  // namespace testing::internal
