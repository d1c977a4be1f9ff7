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
// std::string as \x escapes; these print it as the HostText is printed (a
// literal array is compared as its const char*).
namespace testing::internal {

template <>
class FormatForComparison<const char*, zt::testkit::HostText> {
 public:
  static std::string Format(const char* value) { return zt::testkit::PrintedAsHostText(value); }
};
template <>
class FormatForComparison<std::string, zt::testkit::HostText> {
 public:
  static std::string Format(const std::string& value) {
    return zt::testkit::PrintedAsHostText(value);
  }
};
template <>
class FormatForComparison<const char*, std::optional<zt::testkit::HostText>> {
 public:
  static std::string Format(const char* value) { return zt::testkit::PrintedAsHostText(value); }
};
template <>
class FormatForComparison<std::string, std::optional<zt::testkit::HostText>> {
 public:
  static std::string Format(const std::string& value) {
    return zt::testkit::PrintedAsHostText(value);
  }
};

}  // namespace testing::internal
