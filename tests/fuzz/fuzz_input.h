// Turning fuzzer bytes into texts and numbers, and failing loudly.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// Bytes that the operations under test treat specially: blanks, line breaks,
// escapes, quotes, JSON punctuation, digits and signs, letters of both cases,
// lead bytes (A1, A3, B6), trail bytes that look like ASCII, the one-byte
// euro sign 0x80, 0xFF and another control character. Drawing from these
// makes matches frequent instead of rare.
inline constexpr std::string_view kAlphabet =
    " \t\r\n\\n\"':,{}#/|aAbB09+-\xA1\xA3\xB6\x5C\xAB\xEE\xB0\x81\xFE\x80\xFF\x01]";

// A text of up to maxLength bytes: raw bytes, or bytes mapped onto kAlphabet.
// No zero bytes: texts cross the boundary zero-terminated.
inline std::string Text(FuzzedDataProvider& in, std::size_t maxLength = 64) {
  const bool fromAlphabet = in.ConsumeBool();
  std::string t = in.ConsumeRandomLengthString(maxLength);
  for (char& c : t) {
    if (fromAlphabet) c = kAlphabet[static_cast<unsigned char>(c) % kAlphabet.size()];
    if (c == '\0') c = '\x01';
  }
  return t;
}

// A position or count: mostly near the text, sometimes any 32-bit value.
inline int Number(FuzzedDataProvider& in, int around) {
  if (in.ConsumeBool()) return in.ConsumeIntegral<int>();
  return in.ConsumeIntegralInRange<int>(-2, around + 2);
}

inline std::optional<int> MaybeNumber(FuzzedDataProvider& in, int around) {
  if (in.ConsumeBool()) return std::nullopt;
  return Number(in, around);
}

inline std::string Hex(std::string_view t) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : t) {
    out += digits[c >> 4];
    out += digits[c & 15];
    out += ' ';
  }
  return out;
}

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace fuzz

// A property of the operation under test; on failure prints it and aborts,
// so libFuzzer keeps the input as a crash artifact.
#define FUZZ_CHECK(cond)                                  \
  do {                                                    \
    if (!(cond)) ::fuzz::Fail(#cond, __FILE__, __LINE__); \
  } while (0)

// As FUZZ_CHECK for two texts, printing both in hex.
#define FUZZ_CHECK_EQ_TEXT(actual, expected)                                                 \
  do {                                                                                       \
    const std::string fuzzActual_(actual), fuzzExpected_(expected);                          \
    if (fuzzActual_ != fuzzExpected_) {                                                      \
      std::fprintf(stderr, "actual:   %s\nexpected: %s\n", ::fuzz::Hex(fuzzActual_).c_str(), \
                   ::fuzz::Hex(fuzzExpected_).c_str());                                      \
      ::fuzz::Fail(#actual " == " #expected, __FILE__, __LINE__);                            \
    }                                                                                        \
  } while (0)
