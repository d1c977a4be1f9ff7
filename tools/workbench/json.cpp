/*
 * Parses a JSON text by recursive descent into a tree of JsonValue. ParseJson makes a Parser for
 * one run; ParseValue looks at the next character and hands over to the routine for that kind of
 * value, and objects and arrays call back into ParseValue one level deeper. The routines share the
 * position pos_ and return false on the first fault, which Fail records and Run passes on. Numbers
 * keep their spelling until Integer is asked for one.
 */
#include "json.h"

#include "decimal.h"

namespace workbench {
namespace {

// Deeper nesting than any record needs; keeps a hostile text from
// exhausting the stack.
constexpr int kMaxDepth = 256;

bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsGbkTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }
bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  JsonParse Run() {
    JsonParse result;
    SkipBlanks();
    JsonValue value;
    if (ParseValue(value, 0)) {
      SkipBlanks();
      // The value is handed over only if nothing but blanks follows it; otherwise the optional
      // stays empty and the error tells why.
      if (pos_ == text_.size()) {
        result.value = std::move(value);
        return result;
      }
      Fail("text continues after the end of the JSON value");
    }
    result.error = error_;
    return result;
  }

 private:
  // Only the first fault is kept, with the offset where pos_ stands at the call, so move pos_ to
  // the byte to be reported before calling. An empty message means no fault so far.
  bool Fail(std::string message) {
    if (error_.message.empty()) error_ = {pos_, std::move(message)};
    return false;
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  // NUL stands for the end of the text. It matches none of the characters the grammar looks for,
  // so callers can compare without a check for the end.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

  void SkipBlanks() {
    while (!AtEnd()) {
      char c = text_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++pos_;
    }
  }

  bool Expect(char c, const char* what) {
    if (Peek() != c) return Fail(std::string("expected ") + what);
    ++pos_;
    return true;
  }

  bool Literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return Fail("unknown word");
    pos_ += word.size();
    return true;
  }

  bool ParseValue(JsonValue& out, int depth) {
    // The outermost value has depth 0, so 257 arrays inside one another still pass and a value
    // inside the innermost one, at depth 257, is refused.
    if (depth > kMaxDepth) return Fail("nested too deeply");
    switch (Peek()) {
      case '{': return ParseObject(out, depth);
      case '[': return ParseArray(out, depth);
      case '"': out.kind = JsonValue::Kind::String; return ParseString(out.text);
      case 't': out.kind = JsonValue::Kind::Bool; out.boolean = true; return Literal("true");
      // The flag is left at its default, so `out` has to be a fresh value, as it is for each
      // caller here.
      case 'f': out.kind = JsonValue::Kind::Bool; return Literal("false");
      case 'n': out.kind = JsonValue::Kind::Null; return Literal("null");
      default:
        if (Peek() == '-' || IsDigit(Peek())) return ParseNumber(out);
        return Fail(AtEnd() ? "text ends where a value is expected" : "expected a value");
    }
  }

  bool ParseObject(JsonValue& out, int depth) {
    out.kind = JsonValue::Kind::Object;
    ++pos_;
    SkipBlanks();
    if (Peek() == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      if (Peek() != '"') return Fail("expected a member name in double quotes");
      std::string key;
      if (!ParseString(key)) return false;
      SkipBlanks();
      if (!Expect(':', "':' after the member name")) return false;
      SkipBlanks();
      JsonValue value;
      if (!ParseValue(value, depth + 1)) return false;
      // A repeated name is not an error: both members are kept in order, and Find returns the
      // earlier one.
      out.members.emplace_back(std::move(key), std::move(value));
      SkipBlanks();
      if (Peek() == '}') {
        ++pos_;
        return true;
      }
      if (!Expect(',', "',' or '}' after a member")) return false;
      // After a comma the loop demands another name, so {"a":1,} is refused at the closing brace.
      SkipBlanks();
    }
  }

  bool ParseArray(JsonValue& out, int depth) {
    out.kind = JsonValue::Kind::Array;
    ++pos_;
    SkipBlanks();
    if (Peek() == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      JsonValue item;
      // A comma before the closing bracket, as in [1,], fails here, because ']' starts no value.
      if (!ParseValue(item, depth + 1)) return false;
      out.items.push_back(std::move(item));
      SkipBlanks();
      if (Peek() == ']') {
        ++pos_;
        return true;
      }
      if (!Expect(',', "',' or ']' after an element")) return false;
      SkipBlanks();
    }
  }

  void SkipDigits() {
    while (IsDigit(Peek())) ++pos_;
  }

  // Checks the grammar without computing anything: -0.50e+3 is stored as exactly these characters,
  // so no precision is lost and no size is too large at this stage.
  bool ParseNumber(JsonValue& out) {
    out.kind = JsonValue::Kind::Number;
    std::size_t start = pos_;
    if (Peek() == '-') ++pos_;
    if (Peek() == '0') {
      ++pos_;
      // Refuses 01 and -01, while 0, -0 and 0.5 go on.
      if (IsDigit(Peek())) return Fail("a number must not start with 0");
    } else if (IsDigit(Peek())) {
      SkipDigits();
    } else {
      return Fail("expected a digit");
    }
    if (Peek() == '.') {
      ++pos_;
      if (!IsDigit(Peek())) return Fail("expected a digit after the decimal point");
      SkipDigits();
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (!IsDigit(Peek())) return Fail("expected a digit in the exponent");
      SkipDigits();
    }
    out.text = std::string(text_.substr(start, pos_ - start));
    return true;
  }

  // Four hex digits after \u; pos_ stands on the first.
  bool HexQuad(unsigned& code) {
    if (pos_ + 4 > text_.size()) return Fail("\\u needs four hex digits");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text_[pos_ + i];
      if (!IsHex(c)) return Fail("\\u needs four hex digits");
      // Setting bit 0x20 turns A-F into a-f, so one subtraction serves both cases: 'C' gives 12.
      // The digits 0041 build up 0, 0, 4 and then 65.
      code = code * 16 + static_cast<unsigned>(IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    pos_ += 4;
    return true;
  }

  bool ParseUnicodeEscape(std::string& out) {
    std::size_t start = pos_ - 2;  // the backslash
    unsigned code = 0;
    if (!HexQuad(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return Fail("\\u escape: lone low surrogate");
    if (code >= 0xD800 && code <= 0xDBFF) {
      unsigned low = 0;
      if (text_.substr(pos_, 2) != "\\u") return Fail("\\u escape: high surrogate without its pair");
      pos_ += 2;
      if (!HexQuad(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return Fail("\\u escape: high surrogate without its pair");
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else {
      out += text_.substr(start, pos_ - start);
    }
    return true;
  }

  bool ParseEscape(std::string& out) {
    ++pos_;  // the backslash
    char c = Peek();
    ++pos_;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': return ParseUnicodeEscape(out);
      default:
        // Steps back so that the error offset names the unknown character; if the text stops right
        // after the backslash, this also returns pos_ to the end of the text.
        --pos_;
        return Fail("unknown escape after a backslash");
    }
  }

  // A GBK string: a lead byte takes its trail byte with it, so a trail byte
  // 0x5C is part of a character, not an escape.
  bool ParseString(std::string& out) {
    // The opening quote; callers have already seen it. The content is appended to `out`, which
    // stays partly filled on failure.
    ++pos_;
    for (;;) {
      if (AtEnd()) return Fail("text ends inside a string");
      unsigned char c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c == '\\') {
        if (!ParseEscape(out)) return false;
      } else if (c < 0x20) {
        return Fail("control character inside a string (must be escaped)");
      } else if (IsGbkLead(c)) {
        // The pair 0x81 0x5C is copied whole, so its second byte never reaches the backslash test.
        // A lead byte right before the closing quote is refused, since 0x22 is no trail byte.
        if (pos_ + 1 >= text_.size() ||
            !IsGbkTrail(static_cast<unsigned char>(text_[pos_ + 1]))) {
          return Fail("not a GBK character");
        }
        out += text_.substr(pos_, 2);
        pos_ += 2;
      } else if (c == 0xFF) {
        return Fail("not a GBK character");
      } else {
        out += static_cast<char>(c);
        ++pos_;
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  JsonError error_;
};

}  // namespace

// The pointer leads into `members` and holds only as long as that vector is neither changed nor
// destroyed.
const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const auto& member : members) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

std::optional<long long> JsonValue::Integer() const {
  // Decided by the spelling, not by the value: 1.0 and 1e3 are whole numbers but give nothing.
  if (kind != Kind::Number || text.find_first_of(".eE") != std::string::npos) return std::nullopt;
  return ParseDecimal(text);
}

JsonParse ParseJson(std::string_view text) { return Parser(text).Run(); }

}  // namespace workbench
