// The tail's save and load round trip on arbitrary tails, through the two
// stored-form conversions and the profile value's write and read.
#include "fuzz_input.h"
#include "gbk_reference.h"
#include "tail/tail_form.h"
#include "zt/services/profile_value.h"

namespace {

bool IsBreakChar(const ref::Char& c) { return c.bytes == "\r" || c.bytes == "\n"; }

// What a tail reads as after a save and a load, character by character: every
// line break (CR LF, lone CR, lone LF) and every typed backslash n comes back
// as CR LF; everything else as it was.
std::string RefRoundTrip(std::string_view tail) {
  const std::vector<ref::Char> chars = ref::Chars(tail);
  std::string out;
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const std::string& c = chars[k].bytes;
    const bool pairNext = k + 1 < chars.size();
    if ((c == "\r" && pairNext && chars[k + 1].bytes == "\n") ||
        (c == "\\" && pairNext && chars[k + 1].bytes == "n")) {
      out += "\r\n";
      ++k;
    } else if (IsBreakChar(chars[k])) {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string tail = fuzz::Text(in, 256);

  // A profile value is one line: no CR or LF may start a character of it.
  const std::string stored = zt::ToStoredForm(tail);
  for (const ref::Char& c : ref::Chars(stored)) FUZZ_CHECK(!IsBreakChar(c));
  // Written as the save writes it, the line reads back as the stored form.
  FUZZ_CHECK_EQ_TEXT(zt::ProfileValueAsRead(zt::ProfileValueToWrite(stored)), stored);

  // A lead byte without its trail byte is no GBK text, and the edit box never
  // holds one: before a line break it pairs with the stored backslash. Only
  // GBK tails come back as the rule says.
  for (const ref::Char& c : ref::Chars(tail)) {
    if (ref::LoneLeadByte(c)) return 0;
  }
  const std::string loaded = zt::ToDisplayForm(stored);
  FUZZ_CHECK_EQ_TEXT(loaded, RefRoundTrip(tail));
  // Saving what was loaded writes the same line again (the settings window
  // writes the loaded tail back when it opens).
  FUZZ_CHECK_EQ_TEXT(zt::ToStoredForm(loaded), stored);
  return 0;
}
