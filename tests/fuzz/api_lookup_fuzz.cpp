// The API-table lookup on arbitrary tables. Two views:
//  - raw: any table text and any name, against the lookup's rule built from
//    the reference text operations;
//  - built: a table written the host's way from random entries (GBK names,
//    values with blanks, quoted or empty values, duplicates, prefixes of one
//    another), where the answer must be the first entry of that name.
#include <vector>

#include "fuzz_input.h"
#include "gbk_reference.h"
#include "zt/hostapi/api_lookup.h"

namespace {

std::string RefMiddle(std::string_view t, int start, int n) {
  if (start < 1 || static_cast<std::size_t>(start) > t.size() || n <= 0) return {};
  return std::string(t.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(n)));
}

// "#引号" in GBK, which the table text and the delimiters are written in.
const std::string kQuoteWord = "#\xD2\xFD\xBA\xC5";

std::string RefTextBetween(std::string_view t, std::string_view left, std::string_view right,
                           int start, bool ignoreCase) {
  const std::string l = ref::ReplaceAll(left, kQuoteWord, std::string_view("\""), {}, {}, true);
  const std::string r = ref::ReplaceAll(right, kQuoteWord, std::string_view("\""), {}, {}, true);
  int p = ref::Find(t, l, start, ignoreCase);
  if (p == -1) return {};
  p += static_cast<int>(l.size());
  const int q = ref::Find(t, r, p, ignoreCase);
  if (q == -1) return {};
  return RefMiddle(t, p, q - p);
}

void Raw(FuzzedDataProvider& in) {
  const std::string table = fuzz::Text(in, 200);
  const std::string name = fuzz::Text(in, 12);
  const std::string left = fuzz::Text(in, 6), right = fuzz::Text(in, 3);
  const int start = fuzz::Number(in, static_cast<int>(table.size()));
  const bool ignoreCase = in.ConsumeBool();
  FUZZ_CHECK_EQ_TEXT(zt::TextBetween(table, left, right, start, ignoreCase),
                     RefTextBetween(table, left, right, start, ignoreCase));

  const std::string key = "\"" + name + "\":";
  std::string value = RefTextBetween(table, key, ",", 0, false);
  if (value.empty()) value = RefTextBetween(table, key, "}", 0, false);
  FUZZ_CHECK(zt::FindApiAddress(table, name) == static_cast<uint32_t>(ref::ParseModulo64(value)));
}

// A name of ASCII letters, digits and underscores and of valid GBK characters,
// whose trail bytes include 0x5C, 0x7D and the letters: never a quote.
std::string Name(FuzzedDataProvider& in) {
  static const char kAscii[] = "ab_s9";
  std::string name;
  const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(1, 5);
  for (std::size_t k = 0; k < n; ++k) {
    if (in.ConsumeBool()) {
      name += kAscii[in.ConsumeIntegralInRange<std::size_t>(0, sizeof kAscii - 2)];
    } else {
      static const unsigned char kTrails[] = {0x40, 0x5C, 0x61, 0x7D, 0xA1, 0xFE};
      name += static_cast<char>(in.ConsumeIntegralInRange<unsigned char>(0x81, 0xFE));
      name += static_cast<char>(kTrails[in.ConsumeIntegralInRange<std::size_t>(0, 5)]);
    }
  }
  return name;
}

struct Entry {
  std::string name;
  std::string written;  // the value as the table writes it
  uint32_t address;     // what a lookup must give for it
};

Entry MakeEntry(FuzzedDataProvider& in, const std::vector<Entry>& earlier) {
  Entry e;
  // Often a name seen before, or one with a name seen before as its prefix.
  if (!earlier.empty() && in.ConsumeBool()) {
    e.name = earlier[in.ConsumeIntegralInRange<std::size_t>(0, earlier.size() - 1)].name;
    if (in.ConsumeBool()) e.name += Name(in);
  } else {
    e.name = Name(in);
  }
  const uint32_t number = in.ConsumeIntegral<uint32_t>();
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      e.written = std::to_string(number);
      e.address = number;
      break;
    case 1:
      e.written = " \t" + std::to_string(number);
      e.address = number;
      break;
    case 2:
      e.written = "\"" + std::to_string(number) + "\"";
      e.address = 0;
      break;
    default:
      e.written = "";
      e.address = 0;
      break;
  }
  return e;
}

void Built(FuzzedDataProvider& in) {
  std::vector<Entry> entries;
  const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(1, 12);
  for (std::size_t k = 0; k < n; ++k) entries.push_back(MakeEntry(in, entries));
  std::string table = "{";
  for (const Entry& e : entries) {
    if (table.size() > 1) table += ",";
    table += "\"" + e.name + "\":" + e.written;
  }
  table += "}";

  for (const Entry& e : entries) {
    uint32_t expected = 0;
    for (const Entry& first : entries) {
      if (first.name == e.name) {
        expected = first.address;
        break;
      }
    }
    FUZZ_CHECK(zt::FindApiAddress(table, e.name) == expected);
  }
  const std::string missing = Name(in);
  bool present = false;
  for (const Entry& e : entries) present = present || e.name == missing;
  if (!present) FUZZ_CHECK(zt::FindApiAddress(table, missing) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    Raw(in);
  } else {
    Built(in);
  }
  return 0;
}
