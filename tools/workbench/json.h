// A strict JSON reader for the texts plug-ins hand over: RFC 8259 grammar,
// strings in GBK. Platform-free, so it also builds natively.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace workbench {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Kind kind = Kind::Null;
  bool boolean = false;
  // A number as written, or a string's content: GBK bytes with the escapes
  // resolved; a \u escape outside ASCII stays as written, since turning it
  // into GBK needs the platform's code page tables.
  std::string text;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;  // in written order

  // The first member of that name, or null.
  const JsonValue* Find(std::string_view key) const;
  // A number written as an integer (no fraction, no exponent) that fits.
  std::optional<long long> Integer() const;
};

struct JsonError {
  std::size_t offset = 0;  // byte offset of the fault in the text
  std::string message;
};

struct JsonParse {
  std::optional<JsonValue> value;  // set when the text is valid
  JsonError error;                 // set otherwise
};

JsonParse ParseJson(std::string_view text);

}  // namespace workbench
