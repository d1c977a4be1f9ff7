// The GBK text operations against the reference rules, on arbitrary texts,
// patterns, starts, counts and flags.
#include <cinttypes>
#include <cstdio>

#include "fuzz_input.h"
#include "gbk_reference.h"
#include "zt/text/text.h"

namespace {

void ReplaceAll(FuzzedDataProvider& in) {
  const std::string t = fuzz::Text(in), p = fuzz::Text(in, 4), r = fuzz::Text(in, 6);
  const bool withReplacement = in.ConsumeBool();
  const std::optional<int> start = fuzz::MaybeNumber(in, static_cast<int>(t.size()));
  const std::optional<int> count = fuzz::MaybeNumber(in, 3);
  const bool caseSensitive = in.ConsumeBool();
  std::optional<std::string_view> replacement;
  if (withReplacement) replacement = r;
  FUZZ_CHECK_EQ_TEXT(zt::text::ReplaceAll(t, p, replacement, start, count, caseSensitive),
                     ref::ReplaceAll(t, p, replacement, start, count, caseSensitive));
}

void Find(FuzzedDataProvider& in) {
  const std::string t = fuzz::Text(in), p = fuzz::Text(in, 4);
  const std::optional<int> start = fuzz::MaybeNumber(in, static_cast<int>(t.size()));
  const bool ignoreCase = in.ConsumeBool();
  FUZZ_CHECK(zt::text::Find(t, p, start, ignoreCase) == ref::Find(t, p, start, ignoreCase));
  FUZZ_CHECK(zt::text::FindFromEnd(t, p, start, ignoreCase) ==
             ref::FindFromEnd(t, p, start, ignoreCase));
}

void Trim(FuzzedDataProvider& in) {
  const std::string t = fuzz::Text(in);
  const std::string trimmed = zt::text::Trim(t);
  FUZZ_CHECK_EQ_TEXT(trimmed, ref::Trim(t));
  FUZZ_CHECK_EQ_TEXT(zt::text::Trim(trimmed), trimmed);
}

void Conversions(FuzzedDataProvider& in) {
  const std::string t = fuzz::Text(in, 40);
  FUZZ_CHECK_EQ_TEXT(zt::text::FullWidthToAscii(t), ref::FullWidthToAscii(t));
  const uint64_t wide = ref::ParseModulo64(t);
  FUZZ_CHECK(static_cast<uint64_t>(zt::text::ToInt64(t)) == wide);
  FUZZ_CHECK(static_cast<uint32_t>(zt::text::ToInt32(t)) == static_cast<uint32_t>(wide));

  const int32_t v32 = in.ConsumeIntegral<int32_t>();
  const int64_t v64 = in.ConsumeIntegral<int64_t>();
  char printed[32];
  std::snprintf(printed, sizeof printed, "%" PRId32, v32);
  FUZZ_CHECK_EQ_TEXT(zt::text::ToText(v32), printed);
  std::snprintf(printed, sizeof printed, "%" PRId64, v64);
  FUZZ_CHECK_EQ_TEXT(zt::text::ToText(v64), printed);
  FUZZ_CHECK(zt::text::ToInt32(zt::text::ToText(v32)) == v32);
  FUZZ_CHECK(zt::text::ToInt64(zt::text::ToText(v64)) == v64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      ReplaceAll(in);
      break;
    case 1:
      Find(in);
      break;
    case 2:
      Trim(in);
      break;
    // Takes the value 3, the last of the range drawn above.
    default:
      Conversions(in);
      break;
  }
  return 0;
}
