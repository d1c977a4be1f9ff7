// force_send inserted into arbitrary card codes: before the "val=" of the
// first ",val=" that starts at a character, only when the code's last
// character is "]" (a trail byte 0x5D is none), and nothing else changed.
#include "fuzz_input.h"
#include "gbk_reference.h"
#include "zt/hostapi/local/card_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const bool forceSend = in.ConsumeBool();
  std::string code = fuzz::Text(in, 80);
  // Markers at any byte, the trail byte of a double-byte character included.
  for (int k = in.ConsumeIntegralInRange(0, 2); k > 0; --k) {
    code.insert(in.ConsumeIntegralInRange<std::size_t>(0, code.size()), ",val=");
  }
  if (in.ConsumeBool()) code += "]";

  std::string expected = code;
  const int comma = ref::Find(code, ",val=", std::nullopt, false);
  const std::vector<ref::Char> chars = ref::Chars(code);
  if (!chars.empty() && chars.back().bytes == "]" && comma != -1) {
    expected.insert(static_cast<std::size_t>(comma),
                    forceSend ? "force_send=true," : "force_send=false,");
  }
  FUZZ_CHECK_EQ_TEXT(zt::InsertForceSend(code, forceSend), expected);
  return 0;
}
