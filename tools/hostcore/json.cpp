#include "hostcore/json.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <unordered_set>

#include "hostcore/decimal.h"
#include "zt/services/gbk_utf8.h"
#include "zt/text/text.h"

namespace zt::hostcore {
namespace {

using Json = nlohmann::json;

// Deeper nesting than any record needs; keeps a hostile text from
// exhausting the stack when the tree is released.
constexpr int kMaxDepth = 256;
// A control byte written as its \u escape, six characters for one.
constexpr std::size_t kEscapeGrowth = 5;

// The text the library reads: GBK checked character by character, control
// bytes inside strings escaped. A lead byte takes its trail byte with it,
// so a trail byte 0x5C is part of a character, not an escape.
struct Prepared {
  std::string gbk;                       // with the escapes
  std::vector<std::size_t> rawControls;  // offsets in the original text
  std::optional<JsonError> error;
};

Prepared Prepare(std::string_view text) {
  Prepared out;
  out.gbk.reserve(text.size());
  bool inString = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (zt::text::IsLeadByte(c)) {
      if (at + 1 >= text.size() ||
          !zt::text::IsTrailByte(static_cast<unsigned char>(text[at + 1]))) {
        out.error = JsonError{at, "not a GBK character"};
        return out;
      }
      out.gbk.append(text.substr(at, 2));
      ++at;
      continue;
    }
    if (c == 0xFF) {
      out.error = JsonError{at, "not a GBK character"};
      return out;
    }
    if (inString && c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", c);
      out.gbk += escape;
      out.rawControls.push_back(at);
      continue;
    }
    out.gbk += static_cast<char>(c);
    if (c == '"') {
      inString = !inString;
    } else if (c == '\\' && inString && at + 1 < text.size()) {
      out.gbk += text[++at];
    }
  }
  return out;
}

// The offset in the original GBK text of a byte offset in the UTF-8 text:
// every GBK character is one code point, every escape added five more.
std::size_t GbkOffset(std::string_view original, const std::vector<std::size_t>& rawControls,
                      std::string_view utf8, std::size_t utf8Offset) {
  std::size_t points = 0;
  for (std::size_t i = 0; i < utf8Offset && i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++points;
  }
  std::size_t at = 0;
  std::size_t control = 0;
  while (points > 0 && at < original.size()) {
    std::size_t width = zt::text::IsLeadByte(static_cast<unsigned char>(original[at])) ? 2 : 1;
    std::size_t cost = 1;
    if (control < rawControls.size() && rawControls[control] == at) {
      cost += kEscapeGrowth;
      ++control;
    }
    if (cost > points) break;
    points -= cost;
    at += width;
  }
  return at;
}

// Where nesting first goes deeper than kMaxDepth, skipping strings.
std::size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (zt::text::IsLeadByte(static_cast<unsigned char>(c))) {
      ++at;
    } else if (inString) {
      if (c == '\\') ++at;
      if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxDepth) return at;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return text.size();
}

// The library's message without its prefix ("[json.exception...] parse
// error at line 1, column 17: ").
std::string Message(const std::string& what) {
  std::size_t colon = what.find(": ", what.find("column"));
  std::string message = colon == std::string::npos ? what : what.substr(colon + 2);
  return zt::GbkLenient(message);
}

// Builds the tree from the library's events, with no recursion, and keeps
// the keys seen in each open object so a repeated one costs one lookup.
class TreeBuilder : public nlohmann::json_sax<Json> {
 public:
  explicit TreeBuilder(JsonParse& out) : out_(out) {}

  bool null() override { return Add(JsonValue{}); }
  bool boolean(bool b) override {
    JsonValue v;
    v.kind = JsonValue::Kind::Bool;
    v.boolean = b;
    return Add(std::move(v));
  }
  bool number_integer(number_integer_t n) override { return Number(std::to_string(n)); }
  bool number_unsigned(number_unsigned_t n) override { return Number(std::to_string(n)); }
  bool number_float(number_float_t, const string_t& written) override { return Number(written); }
  bool string(string_t& s) override {
    JsonValue v;
    v.kind = JsonValue::Kind::String;
    v.text = zt::GbkLenient(s);
    return Add(std::move(v));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(JsonValue::Kind::Object); }
  bool key(string_t& k) override {
    std::string key = zt::GbkLenient(k);
    if (!open_.back().keys.insert(key).second) out_.repeatedKeys.push_back({Path(), key});
    open_.back().key = std::move(key);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(JsonValue::Kind::Array); }
  bool end_array() override { return Close(); }
  // `position` counts the bytes read: the last one is where reading stopped.
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& e) override {
    errorPosition_ = position > 0 ? position - 1 : 0;
    errorMessage_ = Message(e.what());
    return false;
  }

  std::optional<JsonValue>& Root() { return root_; }
  std::size_t ErrorPosition() const { return errorPosition_; }
  const std::string& ErrorMessage() const { return errorMessage_; }
  bool TooDeep() const { return tooDeep_; }

 private:
  struct OpenValue {
    JsonValue value;
    std::string key;  // of the member being read, in an object
    std::unordered_set<std::string> keys;
  };

  std::string Path() const {
    std::string path;
    for (std::size_t i = 1; i < open_.size(); ++i) {
      path += (path.empty() ? "" : ".") + open_[i - 1].key;
    }
    return path;
  }

  bool Number(const std::string& written) {
    JsonValue v;
    v.kind = JsonValue::Kind::Number;
    v.text = written;
    return Add(std::move(v));
  }

  bool Add(JsonValue v) {
    if (open_.empty()) {
      root_ = std::move(v);
    } else if (open_.back().value.kind == JsonValue::Kind::Object) {
      open_.back().value.members.emplace_back(open_.back().key, std::move(v));
    } else {
      open_.back().value.items.push_back(std::move(v));
    }
    return true;
  }

  bool Open(JsonValue::Kind kind) {
    if (open_.size() >= static_cast<std::size_t>(kMaxDepth)) {
      tooDeep_ = true;
      return false;
    }
    open_.emplace_back();
    open_.back().value.kind = kind;
    return true;
  }

  bool Close() {
    JsonValue done = std::move(open_.back().value);
    open_.pop_back();
    return Add(std::move(done));
  }

  JsonParse& out_;
  std::vector<OpenValue> open_;
  std::optional<JsonValue> root_;
  std::size_t errorPosition_ = 0;
  std::string errorMessage_;
  bool tooDeep_ = false;
};

}  // namespace

const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const auto& member : members) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

std::optional<long long> JsonValue::Integer() const {
  if (kind != Kind::Number || text.find_first_of(".eE") != std::string::npos) return std::nullopt;
  return ParseDecimal(text);
}

JsonParse ParseJson(std::string_view gbk) {
  JsonParse result;
  Prepared prepared = Prepare(gbk);
  if (prepared.error) {
    result.error = *prepared.error;
    return result;
  }
  result.rawControls = prepared.rawControls;
  std::optional<std::string> utf8 = zt::Utf8(prepared.gbk);
  if (!utf8) {
    result.error = {0, "not GBK text"};
    return result;
  }
  TreeBuilder builder(result);
  bool ok = Json::sax_parse(*utf8, &builder, nlohmann::detail::input_format_t::json, true);
  if (ok && builder.Root()) {
    result.value = std::move(builder.Root());
    return result;
  }
  result.repeatedKeys.clear();
  if (builder.TooDeep()) {
    result.error = {TooDeepAt(gbk), "nested too deeply"};
    return result;
  }
  result.error = {GbkOffset(gbk, prepared.rawControls, *utf8, builder.ErrorPosition()),
                  builder.ErrorMessage()};
  return result;
}

}  // namespace zt::hostcore
