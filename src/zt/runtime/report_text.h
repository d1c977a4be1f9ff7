// A text of fixed capacity that lives where it is declared: appending never
// allocates, so a fault report can still be written when no memory is left.
// What does not fit is cut at a character boundary. Free of windows.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zt/text/text.h"

namespace zt {

class ReportText {
 public:
  static constexpr std::size_t kCapacity = 4096;

  void Clear() {
    size_ = 0;
    text_[0] = '\0';
  }

  ReportText& Append(std::string_view part) {
    std::size_t end = 0;
    while (end < part.size()) {
      const std::size_t width = text::CharWidth(part, end);
      if (size_ + end + width > kCapacity) break;
      end += width;
    }
    for (std::size_t i = 0; i < end; ++i) text_[size_ + i] = part[i];
    size_ += end;
    text_[size_] = '\0';
    return *this;
  }

  ReportText& AppendDecimal(uint64_t value) {
    char digits[20];
    std::size_t first = sizeof digits;
    do {
      digits[--first] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    return Append(std::string_view(digits + first, sizeof digits - first));
  }

  ReportText& AppendDecimal(int64_t value) {
    if (value >= 0) return AppendDecimal(static_cast<uint64_t>(value));
    // Through unsigned, so the lowest value has its digits too.
    return Append("-").AppendDecimal(0 - static_cast<uint64_t>(value));
  }

  std::string_view View() const { return std::string_view(text_, size_); }
  const char* CStr() const { return text_; }

 private:
  char text_[kCapacity + 1] = {};
  std::size_t size_ = 0;
};

}  // namespace zt
