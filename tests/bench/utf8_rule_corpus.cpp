// The false alarms of the rule for a text handed over in UTF-8
// (hostcore/utf8_suspect.h) on real Chinese text in GBK, and how many of the
// same texts in UTF-8 it flags. Not a test: it reads a corpus of UTF-8 text
// files, takes each entry (between lines holding only "%", as fortune files
// are written) and each line that is not blank as a text, turns those GBK
// can hold into GBK, and prints the counts, then the first false alarms.
// Natively, with Debian's fortunes-zh (poems and sayings, about 2 MB):
//
//   apt-get install fortunes-zh
//   cmake --preset sanitize && cmake --build build-sanitize --target utf8_rule_corpus
//   build-sanitize/bin/utf8_rule_corpus /usr/share/games/fortunes/{chinese,song100,tang300}
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "hostcore/utf8_suspect.h"

namespace {

std::optional<std::string> GbkOf(const std::string& utf8) {
  iconv_t cd = iconv_open("CP936", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* at = out.data();
  std::size_t outLeft = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &at, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) + 1 - first);
}

// The file's entries, then its lines.
void AddTexts(const std::string& file, std::vector<std::string>& texts) {
  std::ifstream in(file, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < all.size();) {
    std::size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  std::string entry;
  for (const std::string& line : lines) {
    if (line == "%") {
      if (!Trimmed(entry).empty()) texts.push_back(Trimmed(entry));
      entry.clear();
    } else {
      entry += line + "\n";
    }
  }
  if (!Trimmed(entry).empty()) texts.push_back(Trimmed(entry));
  for (const std::string& line : lines) {
    if (line != "%" && !Trimmed(line).empty()) texts.push_back(line);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: utf8_rule_corpus FILE...  (UTF-8 text files)\n");
    return 2;
  }
  std::vector<std::string> texts;
  for (int i = 1; i < argc; ++i) AddTexts(argv[i], texts);
  std::size_t held = 0, notGbk = 0, gbkBytes = 0, utf8Flagged = 0;
  std::vector<std::string> falseAlarms;
  for (const std::string& text : texts) {
    const std::optional<std::string> gbk = GbkOf(text);
    if (!gbk) {
      ++notGbk;
      continue;
    }
    ++held;
    gbkBytes += gbk->size();
    if (zt::hostcore::LooksLikeUtf8(*gbk)) falseAlarms.push_back(text);
    if (zt::hostcore::LooksLikeUtf8(text)) ++utf8Flagged;
  }
  std::printf(
      "texts %zu (%zu GBK bytes), not GBK %zu; false alarms %zu; UTF-8 forms flagged %zu/%zu\n",
      held, gbkBytes, notGbk, falseAlarms.size(), utf8Flagged, held);
  for (std::size_t i = 0; i < falseAlarms.size() && i < 10; ++i) {
    std::printf("false alarm: %s\n", falseAlarms[i].c_str());
  }
  return 0;
}
