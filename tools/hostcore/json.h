// The JSON texts plug-ins hand over, read with the nlohmann JSON library:
// GBK in and out, strictly (a byte sequence that is no GBK character is a
// fault at its offset), members in written order, keys repeated within one
// object listed, and a control character written raw inside a string
// accepted but listed, since our own registration builder passes tabs
// through raw. Platform-free, so it also builds natively.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zt::hostcore {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Kind kind = Kind::Null;
  bool boolean = false;
  // A number as written (an integer in decimal), or a string's content in
  // GBK with the escapes resolved.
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

// A key written again in the same object; `path` names the object by the
// keys leading to it ("" for the outermost, "data.needapilist").
struct JsonRepeatedKey {
  std::string path;
  std::string key;
};

struct JsonParse {
  std::optional<JsonValue> value;  // set when the text is valid
  JsonError error;                 // set otherwise
  std::vector<JsonRepeatedKey> repeatedKeys;
  std::vector<std::size_t> rawControls;  // offsets of control bytes inside strings
};

JsonParse ParseJson(std::string_view gbk);

}  // namespace zt::hostcore
