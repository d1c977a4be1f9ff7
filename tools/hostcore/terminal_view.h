// A text as a terminal would show it, line by line: what a plug-in prints
// between the characters of a secret (an escape sequence, a backspace and
// the character it lets the next one overwrite) is not on the screen, so a
// secret that no byte run holds may still be read there. Printing writes at
// the cursor; backspace, carriage return, tab and the horizontal cursor
// moves (CSI C, D, G) place it; every other escape sequence and control
// byte shows nothing. Platform-free.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zt::hostcore {

// One line of the screen: the byte in each column, and for each the offset
// in the text of the character that put it there.
struct TerminalRow {
  std::string bytes;
  std::vector<std::size_t> from;
};

// Whether the text holds a byte a terminal does not simply print: without
// one, the screen shows the text's own lines.
bool ChangesOnScreen(std::string_view text);

// `row` for each line of `text` (ended by a line feed or the text's end).
void ForEachScreenRow(std::string_view text, const std::function<void(const TerminalRow&)>& row);

}  // namespace zt::hostcore
