/*
 * Reads foreign addresses by asking Windows about each memory region before touching it. SafeRead
 * and ReadText both go forward run by run, since neighbouring regions can differ in protection,
 * and stop at the first unreadable one; SafeText and HoldsText build on ReadText.
 */
#include "hostcore/safe_memory.h"

#include <windows.h>

#include <cstring>

#include "hostcore/shown_text.h"

namespace zt::hostcore {
namespace {

constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                            PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// Readable bytes from `address` to the end of its region, 0 if none.
std::size_t ReadableRun(uintptr_t address) {
  MEMORY_BASIC_INFORMATION info;
  if (!VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info)) return 0;
  // A guard page keeps its ordinary protection bits and would pass the kReadable test, yet
  // touching it raises an exception, so it is ruled out separately.
  if (info.State != MEM_COMMIT || !(info.Protect & kReadable) || (info.Protect & PAGE_GUARD)) {
    return 0;
  }
  // For a region at 0x10000 of 0x3000 bytes, address 0x10FF0 leaves 0x2010.
  return reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize - address;
}

}  // namespace

// On false, `out` may already hold the bytes of earlier regions. Size 0 succeeds whatever the
// address.
bool SafeRead(uint32_t address, void* out, std::size_t size) {
  auto* dest = static_cast<unsigned char*>(out);
  uintptr_t at = address;
  while (size > 0) {
    // Also catches a 32-bit address that wrapped past the top of memory.
    if (at == 0) return false;
    std::size_t run = ReadableRun(at);
    if (run == 0) return false;
    std::size_t n = run < size ? run : size;
    std::memcpy(dest, reinterpret_cast<const void*>(at), n);
    dest += n;
    at += n;
    size -= n;
  }
  return true;
}

TextRead ReadText(uint32_t address, std::size_t limit) {
  std::string out;
  uintptr_t at = address;
  while (at != 0 && out.size() < limit) {
    std::size_t run = ReadableRun(at);
    if (run == 0) return {};
    const char* p = reinterpret_cast<const char*>(at);
    std::size_t n = run < limit - out.size() ? run : limit - out.size();
    const void* zero = std::memchr(p, 0, n);
    if (zero) {
      out.append(p, static_cast<const char*>(zero) - p);
      return {std::move(out), false};
    }
    out.append(p, n);
    at += n;
  }
  // Reached with the limit used up, which is too long, or with a null or wrapped address, which is
  // unreadable.
  return {std::nullopt, at != 0};
}

std::optional<std::string> SafeText(uint32_t address, std::size_t limit) {
  return ReadText(address, limit).text;
}

// One byte more than the text makes room for the terminator: for "abc" the limit is 4, so "abcd"
// in memory gives no text and no match.
bool HoldsText(uint32_t address, const std::string& text) {
  return SafeText(address, text.size() + 1) == text;
}

std::string UnreadableText(const std::string& entry, uint32_t address, const TextRead& read,
                           const std::string& what) {
  if (read.tooLong) {
    return entry + " returned " + what + " longer than " +
           std::to_string(kReturnedTextLimit >> 20) + " MB: no terminating zero within its first " +
           std::to_string(kReturnedTextLimit) + " bytes";
  }
  return entry + " returned " + Hex(address) + ", which points at no readable text";
}

}  // namespace zt::hostcore
