// Reads memory a plug-in hands over without trusting it: an address that
// does not point at readable memory gives nothing instead of a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zt::hostcore {

bool SafeRead(uint32_t address, void* out, std::size_t size);

struct TextRead {
  std::optional<std::string> text;
  bool tooLong = false;  // readable, with no terminator within the limit
};

// The zero-terminated text at an address; none when it cannot be read or
// has no terminator within `limit` bytes.
TextRead ReadText(uint32_t address, std::size_t limit);
std::optional<std::string> SafeText(uint32_t address, std::size_t limit);
// Whether the text at `address` is `text`, read no further than it needs:
// how a host checks the plug-in key a call carries.
bool HoldsText(uint32_t address, const std::string& text);

// Longest text read from an address an entry point returns.
inline constexpr std::size_t kReturnedTextLimit = 16u << 20;
// Why the text `entry` returned at `address` as `what` ("a message") could
// not be read with kReturnedTextLimit: no readable text there, or no end.
std::string UnreadableText(const std::string& entry, uint32_t address, const TextRead& read,
                           const std::string& what);

}  // namespace zt::hostcore
