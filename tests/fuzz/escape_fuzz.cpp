// EscapeText and CleanName on arbitrary bytes, and the registration JSON built
// from arbitrary identity texts and permission reasons: every escaped text
// must read back with a strict JSON reader, as GBK, inside a JSON string, as
// the original, and every rendered record must read as one well-formed object
// carrying exactly what was set.
#include <array>
#include <vector>

#include "fuzz_input.h"
#include "gbk_reference.h"
#include "json_reader.h"
#include "zt/contract/permission_table.h"
#include "zt/contract/plugin_info_builder.h"

namespace {

using zt::PluginInfoBuilder;

// Works on whole characters, so a 0x5C that is the trail byte of a pair is copied as it stands: 81
// 5C stays 81 5C, while a 5C on its own is doubled.
std::string RefEscape(std::string_view t) {
  std::string out;
  for (const ref::Char& c : ref::Chars(t)) {
    const unsigned char b = static_cast<unsigned char>(c.bytes[0]);
    // Room for backslash, u, four hex digits and the terminating zero, seven bytes in all.
    char u[8];
    if (c.bytes == "\\")
      out += "\\\\";
    else if (c.bytes == "\"")
      out += "\\\"";
    else if (c.bytes == "\r")
      out += "\\r";
    else if (c.bytes == "\n")
      out += "\\n";
    else if (c.bytes == "\t")
      out += "\\t";
    else if (b < 0x20) {
      std::snprintf(u, sizeof u, "\\u%04x", b);
      out += u;
    } else if (ref::LoneLeadByte(c))
      out += "\\ufffd";
    else
      out += c.bytes;
  }
  return out;
}

// The blanks a permission reason loses: spaces and full-width spaces at both
// ends, character-wise. A lone lead byte at the end is escaped before the
// trim, so it stays.
std::string TrimBlanks(std::string_view t) {
  // Cutting into characters before trimming matters: 81 A1 A1 is the pair 81 A1 and a lone A1, so
  // nothing is trimmed though the text ends in A1 A1. ref::Trim won't do here, as it also drops
  // lone lead bytes at the end.
  std::vector<ref::Char> chars = ref::Chars(t);
  while (!chars.empty() && ref::IsBlank(chars.back())) chars.pop_back();
  std::size_t first = 0;
  while (first < chars.size() && ref::IsBlank(chars[first])) ++first;
  std::string out;
  for (std::size_t k = first; k < chars.size(); ++k) out += chars[k].bytes;
  return out;
}

std::string RefClean(std::string_view t) {
  std::string out;
  for (const ref::Char& c : ref::Chars(t)) {
    // The size test keeps pairs whose trail byte equals a forbidden character, such as 0x5C or
    // 0x7C.
    if (ref::LoneLeadByte(c) ||
        (c.bytes.size() == 1 &&
         std::string_view("/\\:*?\"<>|'\r\n").find(c.bytes[0]) != std::string_view::npos)) {
      continue;
    }
    out += c.bytes;
  }
  return out;
}

void EscapeAndClean(FuzzedDataProvider& in) {
  const std::string t = fuzz::Text(in);
  const std::string escaped = PluginInfoBuilder::EscapeText(t);
  FUZZ_CHECK_EQ_TEXT(escaped, RefEscape(t));
  // EscapeText returns only the inside of the literal, so the quotes are added here.
  std::optional<std::string> back = fuzz::JsonReader("\"" + escaped + "\"").ReadStringLiteral();
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK_EQ_TEXT(*back, ref::AsRead(t));
  std::string cleaned = t;
  PluginInfoBuilder::CleanName(cleaned);
  FUZZ_CHECK_EQ_TEXT(cleaned, RefClean(t));
  // Cleaning must be idempotent: what is kept is whole pairs and single bytes that are no lead
  // byte, so closing the gaps forms no new pairs.
  std::string again = cleaned;
  PluginInfoBuilder::CleanName(again);
  FUZZ_CHECK_EQ_TEXT(again, cleaned);
}

struct Permission {
  int32_t index;
  std::string reason;
};

// The kind is checked first because JsonValue keeps a number's digits in text too, so 5 and "5"
// would otherwise compare equal.
void CheckString(const fuzz::JsonValue& v, const std::string& expected) {
  FUZZ_CHECK(v.kind == fuzz::JsonValue::Kind::kString);
  FUZZ_CHECK_EQ_TEXT(v.text, expected);
}

void RenderedRecord(FuzzedDataProvider& in) {
  const std::string name = fuzz::Text(in, 48);
  const std::array<std::string, 3> texts = {fuzz::Text(in, 48), fuzz::Text(in, 48),
                                            fuzz::Text(in, 48)};
  std::array<int32_t, PluginInfoBuilder::kIntCount> ints{};
  for (int32_t& v : ints) v = in.ConsumeBool() ? in.ConsumeIntegral<int32_t>() : 0;
  std::vector<Permission> permissions(in.ConsumeIntegralInRange(0, 4));
  for (Permission& p : permissions) {
    // Reaches past both ends of the valid range 1 to kPermissionCount, so rejected indexes are
    // tried as well.
    p.index = fuzz::Number(in, zt::kPermissionCount);
    p.reason = fuzz::Text(in, 24);
  }

  PluginInfoBuilder b;
  b.Set_appname(name);
  b.Set_author(texts[0]);
  b.Set_appv(texts[1]);
  b.Set_describe(texts[2]);
  using IntSetter = void (PluginInfoBuilder::*)(int32_t);
  // The order must follow kKeyNames after its three text keys, because the check below pairs
  // ints[k - 3] with key k. The table also needs an entry for each of the kIntCount numbers.
  const IntSetter setters[] = {
      &PluginInfoBuilder::Set_getticketaddres, &PluginInfoBuilder::Set_getvefcodeaddres,
      &PluginInfoBuilder::Set_useproaddres,    &PluginInfoBuilder::Set_banproaddres,
      &PluginInfoBuilder::Set_unitproaddres,   &PluginInfoBuilder::Set_setproaddres,
      &PluginInfoBuilder::Set_friendmsaddres,  &PluginInfoBuilder::Set_groupmsaddres,
      &PluginInfoBuilder::Set_ChannelFunc,     &PluginInfoBuilder::Set_eventmsaddres,
      &PluginInfoBuilder::Set_PmDealFunc,
  };
  for (std::size_t k = 0; k < ints.size(); ++k) (b.*setters[k])(ints[k]);
  for (const Permission& p : permissions) b.AddPermission(p.index, p.reason);

  const std::string json = b.Render();
  // Rendering a second time must give the same text, so Render may not use up or alter what was
  // set.
  FUZZ_CHECK(b.Render() == json);
  std::optional<std::unique_ptr<fuzz::JsonValue>> doc = fuzz::JsonReader(json).ReadDocument();
  // Printed before the check, which aborts and shows only its condition.
  if (!doc) std::fprintf(stderr, "record: %s\n", fuzz::Hex(json).c_str());
  FUZZ_CHECK(doc.has_value());
  const auto& members = (*doc)->members;
  // sdkv and appname come first, then the kKeyNames, then data. Checking the count first keeps the
  // indexing below in bounds.
  FUZZ_CHECK(members.size() == 2 + PluginInfoBuilder::kKeyNames.size() + 1);
  FUZZ_CHECK(members[0].first == "sdkv");
  CheckString(*members[0].second, PluginInfoBuilder::kSdkVersion);
  FUZZ_CHECK(members[1].first == "appname");
  CheckString(*members[1].second, ref::AsRead(RefClean(name)));
  for (std::size_t k = 0; k < PluginInfoBuilder::kKeyNames.size(); ++k) {
    const auto& [key, value] = members[2 + k];
    FUZZ_CHECK(key == PluginInfoBuilder::kKeyNames[k]);
    if (k < texts.size()) {
      CheckString(*value, ref::AsRead(texts[k]));
    } else {
      FUZZ_CHECK(value->kind == fuzz::JsonValue::Kind::kNumber);
      FUZZ_CHECK(value->text == std::to_string(ints[k - texts.size()]));
    }
  }
  FUZZ_CHECK(members.back().first == "data");
  const auto& data = members.back().second->members;
  FUZZ_CHECK(data.size() == 1 && data[0].first == "needapilist");
  const auto& granted = data[0].second->members;

  // g advances only for permissions that should appear. With valid indexes and reasons "a", " "
  // and "b", the second is skipped, "b" is compared with granted[1], and g ends at 2.
  std::size_t g = 0;
  for (const Permission& p : permissions) {
    const std::string reason = TrimBlanks(p.reason);
    if (p.index < 1 || p.index > zt::kPermissionCount || reason.empty()) continue;
    FUZZ_CHECK(g < granted.size());
    // Indexes count from 1, so index 1 takes kPermissionNames[0].
    FUZZ_CHECK(granted[g].first == zt::kPermissionNames[static_cast<std::size_t>(p.index) - 1]);
    const auto& desc = granted[g].second->members;
    FUZZ_CHECK(desc.size() == 1 && desc[0].first == "desc");
    CheckString(*desc[0].second, ref::AsRead(reason));
    ++g;
  }
  // Catches surplus members, such as a rendered permission that should have been skipped.
  FUZZ_CHECK(g == granted.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    EscapeAndClean(in);
  } else {
    RenderedRecord(in);
  }
  return 0;
}
