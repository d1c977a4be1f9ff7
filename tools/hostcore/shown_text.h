// How a text that comes from a plug-in is written on a line of the
// workbench: no byte of it reaches the terminal as a control sequence, and
// the key shows nowhere. Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hostcore/key_mask.h"

namespace zt::hostcore {

// "0x0000ABCD": addresses and codes as the output shows them.
std::string Hex(uint32_t v);
// A control byte or DEL.
bool IsControlByte(unsigned char c);
// The escape a byte is written as: \t, \r, \n or \xNN.
std::string ByteEscape(unsigned char c);

enum class Escapes {
  kControls,  // control bytes and DEL
  kQuoted,    // also '"', '\' and every byte that is no double-byte character
};

// Appends text[begin, end) as a line shows it: each span of `hidden` (the
// key, from KeyMask; none crossing begin or end) as the marker, the bytes of
// `escapes` escaped. Ends at a character's end, at `end` or just after it,
// and returns where.
std::size_t AppendShown(std::string& out, std::string_view text, std::size_t begin, std::size_t end,
                        const KeyMask::Spans& hidden, Escapes escapes);
// The whole of `text`, its control bytes escaped, wherever it shows the key
// (mask.Runs) the marker.
std::string Shown(std::string_view text, const KeyMask& mask);

}  // namespace zt::hostcore
