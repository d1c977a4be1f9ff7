#include "hostcore/terminal_view.h"

#include <algorithm>

#include "zt/text/text.h"

namespace zt::hostcore {
namespace {

constexpr char kEscape = '\x1B';
constexpr char kBell = '\x07';
constexpr std::size_t kTabStop = 8;
// Moves alone take the cursor no further right than this (no screen is
// wider), so a hostile move cannot make a row huge.
constexpr std::size_t kWidestScreen = 1 << 16;

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool Within(char c, unsigned char low, unsigned char high) {
  unsigned char b = static_cast<unsigned char>(c);
  return b >= low && b <= high;
}

class Screen {
 public:
  explicit Screen(std::string_view text) : text_(text) {}

  const TerminalRow& Row() const { return row_; }

  void Clear() {
    row_.bytes.clear();
    row_.from.clear();
    column_ = 0;
  }

  // The line [start, end) of the text, written from the first column.
  void Show(std::size_t start, std::size_t end) {
    Clear();
    for (std::size_t at = start; at < end;) {
      char c = text_[at];
      if (c == kEscape) {
        at = Sequence(at, end);
        continue;
      }
      if (c == '\b') {
        column_ -= column_ > 0 ? 1 : 0;
      } else if (c == '\r') {
        column_ = 0;
      } else if (c == '\t') {
        MoveTo((column_ / kTabStop + 1) * kTabStop);
      } else if (!IsControl(static_cast<unsigned char>(c))) {
        std::size_t width = std::min(zt::text::CharWidth(text_, at), end - at);
        Put(at, width);
        at += width;
        continue;
      }
      ++at;
    }
  }

 private:
  void MoveTo(std::size_t column) {
    column_ = std::min(column, std::max(kWidestScreen, row_.bytes.size()));
  }

  // The character at `at` written at the cursor; columns skipped to reach
  // it show blanks.
  void Put(std::size_t at, std::size_t width) {
    if (row_.bytes.size() < column_ + width) {
      row_.bytes.resize(column_ + width, ' ');
      row_.from.resize(column_ + width, at);
    }
    for (std::size_t i = 0; i < width; ++i) {
      row_.bytes[column_ + i] = text_[at + i];
      row_.from[column_ + i] = at;
    }
    column_ += width;
  }

  // The end of the escape sequence at `at`, applying the cursor move it
  // makes. A sequence broken off by a byte that cannot be part of it ends
  // before that byte.
  std::size_t Sequence(std::size_t at, std::size_t end) {
    std::size_t i = at + 1;
    if (i < end && text_[i] == '[') return ControlSequence(i + 1, end);
    if (i < end && std::string_view("]PX^_").find(text_[i]) != std::string_view::npos) {
      return StringEnd(i + 1, end);
    }
    while (i < end && Within(text_[i], 0x20, 0x2F)) ++i;
    return i < end && Within(text_[i], 0x30, 0x7E) ? i + 1 : i;
  }

  std::size_t ControlSequence(std::size_t i, std::size_t end) {
    std::size_t n = 0;
    bool first = true;
    for (; i < end && Within(text_[i], 0x30, 0x3F); ++i) {
      if (text_[i] == ';') first = false;
      if (first && Within(text_[i], '0', '9')) {
        n = std::min(n * 10 + static_cast<std::size_t>(text_[i] - '0'), kWidestScreen);
      }
    }
    while (i < end && Within(text_[i], 0x20, 0x2F)) ++i;
    if (i >= end || !Within(text_[i], 0x40, 0x7E)) return i;
    std::size_t count = std::max<std::size_t>(n, 1);
    switch (text_[i]) {
      case 'C':
        MoveTo(column_ + count);
        break;
      case 'D':
        column_ -= std::min(column_, count);
        break;
      case 'G':
        MoveTo(count - 1);
        break;
      default:
        break;
    }
    return i + 1;
  }

  // A string of a terminal command (a title, a device's data) runs to a
  // bell or to ESC backslash.
  std::size_t StringEnd(std::size_t i, std::size_t end) const {
    for (; i < end; ++i) {
      if (text_[i] == kBell) return i + 1;
      if (text_[i] == kEscape && i + 1 < end && text_[i + 1] == '\\') return i + 2;
    }
    return end;
  }

  std::string_view text_;
  TerminalRow row_;
  std::size_t column_ = 0;
};

}  // namespace

bool ChangesOnScreen(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return c != '\n' && IsControl(static_cast<unsigned char>(c)); });
}

void ForEachScreenRow(std::string_view text, const std::function<void(const TerminalRow&)>& row) {
  Screen screen(text);
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    screen.Show(start, end);
    row(screen.Row());
    start = end + 1;
  }
}

}  // namespace zt::hostcore
