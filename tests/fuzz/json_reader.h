// A small JSON reader for the texts the plug-in renders, as the host reads
// them: GBK character-wise (a lead byte takes the next byte with it, so a
// trail byte 0x5C or 0x22 is never an escape or a closing quote), and lenient
// about raw control characters, which the plug-in passes unescaped by design.
// Values are objects, strings and integers; an object keeps its members in
// order, duplicates included.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

struct JsonValue {
  enum class Kind { kString, kNumber, kObject } kind = Kind::kString;
  std::string text;  // the unescaped string, or the number's digits
  std::vector<std::pair<std::string, std::unique_ptr<JsonValue>>> members;
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view json) : s_(json) {}

  // The whole text as one value, or nothing when it is not well formed or
  // something follows the value.
  std::optional<std::unique_ptr<JsonValue>> ReadDocument() {
    std::unique_ptr<JsonValue> v = Value();
    if (!v || i_ != s_.size()) return std::nullopt;
    return v;
  }

  // A whole text that is one string literal, unescaped.
  std::optional<std::string> ReadStringLiteral() {
    std::optional<std::string> v = String();
    if (!v || i_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  bool Eat(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }

  std::unique_ptr<JsonValue> Value() {
    if (i_ >= s_.size()) return nullptr;
    auto v = std::make_unique<JsonValue>();
    if (s_[i_] == '{') {
      v->kind = JsonValue::Kind::kObject;
      if (!Object(*v)) return nullptr;
    } else if (s_[i_] == '"') {
      std::optional<std::string> t = String();
      if (!t) return nullptr;
      v->text = std::move(*t);
    } else {
      v->kind = JsonValue::Kind::kNumber;
      std::size_t from = i_;
      Eat('-');
      std::size_t digits = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      if (i_ == digits) return nullptr;
      v->text = std::string(s_.substr(from, i_ - from));
    }
    return v;
  }

  bool Object(JsonValue& v) {
    Eat('{');
    if (Eat('}')) return true;
    do {
      std::optional<std::string> key = String();
      if (!key || !Eat(':')) return false;
      std::unique_ptr<JsonValue> member = Value();
      if (!member) return false;
      v.members.emplace_back(std::move(*key), std::move(member));
    } while (Eat(','));
    return Eat('}');
  }

  std::optional<std::string> String() {
    if (!Eat('"')) return std::nullopt;
    std::string out;
    while (i_ < s_.size()) {
      const unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (c >= 0x80) {
        if (i_ + 1 >= s_.size()) return std::nullopt;
        out.append(s_.substr(i_, 2));
        i_ += 2;
      } else if (c == '"') {
        ++i_;
        return out;
      } else if (c == '\\') {
        if (++i_ >= s_.size()) return std::nullopt;
        switch (s_[i_++]) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case '/': out += '/'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          default: return std::nullopt;  // \u never comes from the plug-in
        }
      } else {
        out += static_cast<char>(c);
        ++i_;
      }
    }
    return std::nullopt;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace fuzz
