// A strict JSON reader for the texts the plug-in renders, reading them as
// code page 936 text: a lead byte takes a trail byte with it (so a trail byte
// 0x5C is never an escape), a lead byte without one is no text at all, and a
// raw control character inside a string is an error. Values are objects,
// strings and integers; an object keeps its members in order, duplicates
// included. A string's value is given in GBK bytes, with \u0000 to \u007f as
// their byte and \ufffd as ref::kReplacement; the plug-in writes no other
// \u escape.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gbk_reference.h"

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
    if (!IsText()) return std::nullopt;
    std::unique_ptr<JsonValue> v = Value();
    if (!v || i_ != s_.size()) return std::nullopt;
    return v;
  }

  // A whole text that is one string literal, unescaped.
  std::optional<std::string> ReadStringLiteral() {
    if (!IsText()) return std::nullopt;
    std::optional<std::string> v = String();
    if (!v || i_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  bool IsText() const {
    for (const ref::Char& c : ref::Chars(s_)) {
      if (ref::LoneLeadByte(c)) return false;
    }
    return true;
  }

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

  // The four hex digits of a \u escape, as GBK bytes.
  std::optional<std::string> Unicode() {
    if (i_ + 4 > s_.size()) return std::nullopt;
    unsigned code = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = s_[i_++];
      unsigned digit = 0;
      if (h >= '0' && h <= '9')
        digit = static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f')
        digit = static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        digit = static_cast<unsigned>(h - 'A' + 10);
      else
        return std::nullopt;
      code = code * 16 + digit;
    }
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    if (code == 0xFFFD) return std::string(ref::kReplacement);
    return std::nullopt;
  }

  std::optional<std::string> String() {
    if (!Eat('"')) return std::nullopt;
    std::string out;
    while (i_ < s_.size()) {
      const std::string c = ref::Chars(s_.substr(i_, 2)).front().bytes;
      if (c.size() == 2) {
        out += c;
        i_ += 2;
      } else if (c[0] == '"') {
        ++i_;
        return out;
      } else if (static_cast<unsigned char>(c[0]) < 0x20) {
        return std::nullopt;
      } else if (c[0] == '\\') {
        if (++i_ >= s_.size()) return std::nullopt;
        std::optional<std::string> unicode;
        switch (s_[i_++]) {
          case '"':
            out += '"';
            break;
          case '\\':
            out += '\\';
            break;
          case '/':
            out += '/';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'u':
            unicode = Unicode();
            if (!unicode) return std::nullopt;
            out += *unicode;
            break;
          default:
            return std::nullopt;
        }
      } else {
        out += c;
        ++i_;
      }
    }
    return std::nullopt;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace fuzz
