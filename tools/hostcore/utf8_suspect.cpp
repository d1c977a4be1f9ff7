/*
 * Detects text that was probably written as UTF-8 although the host reads GBK, and words the
 * advice for it. LooksLikeUtf8 combines two scans of the same bytes, one for strict UTF-8 and one
 * for pairs that are unusual in GBK; Utf8Suspect returns an empty string when they do not agree on
 * a suspicion.
 */
#include "hostcore/utf8_suspect.h"

#include <cstddef>
#include <optional>

#include "hostcore/shown_text.h"
#include "zt/services/gbk_utf8.h"

namespace zt::hostcore {
namespace {

// The multi-byte sequences of well-formed UTF-8; nullopt for any other bytes.
std::optional<std::size_t> MultiByteSequences(std::string_view bytes) {
  std::size_t sequences = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    // Zero stands for bytes that cannot lead: stray continuation bytes, C0 and C1, which would
    // only begin overlong forms, and F5 upwards.
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || at + length > bytes.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
      if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F)) {
      return std::nullopt;
    }
    ++sequences;
    at += length;
  }
  return sequences;
}

// A character outside GB2312, or a pair GBK does not define, when the
// bytes are read as GBK.
bool HoldsRareGbk(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    // Neither value leads a pair here, and a lead byte at the very end has no partner.
    if (lead == 0x80 || lead == 0xFF || at + 1 >= bytes.size()) return true;
    const auto trail = static_cast<unsigned char>(bytes[at + 1]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return true;
    // GB2312 uses leads A1 to F7 with trails from A1. The UTF-8 bytes E4 B8 AD E6 96 87 pair up as
    // E4B8, ADE6 and 9687, and the last is outside.
    if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1) return true;
    at += 2;
  }
  return false;
}

// The longest excerpt of the UTF-8 reading a finding shows.
constexpr std::size_t kShownBytes = 60;

}  // namespace

bool WellFormedUtf8(std::string_view bytes) { return MultiByteSequences(bytes).has_value(); }

// A single sequence can just as well be an ordinary GBK pair, such as C4 A3, hence at least two.
// Plain ASCII has none and is not suspected.
bool LooksLikeUtf8(std::string_view bytes) {
  std::optional<std::size_t> sequences = MultiByteSequences(bytes);
  return sequences && *sequences >= 2 && HoldsRareGbk(bytes);
}

std::string Utf8Suspect(std::string_view what, std::string_view text) {
  if (!LooksLikeUtf8(text)) return "";
  const std::string meant = zt::GbkLenient(text);
  std::string shown = "\"";
  // The limit counts bytes of the converted text, and a character straddling it is kept whole, so
  // `end` may be 61. Comparing `end` with the full size decides on the dots.
  const std::size_t end =
      AppendShown(shown, meant, 0, meant.size() < kShownBytes ? meant.size() : kShownBytes, {},
                  Escapes::kQuoted);
  shown += end < meant.size() ? "\"..." : "\"";
  return std::string(what) + " looks like UTF-8 (" + shown +
         " read so), but the host reads GBK and shows other characters: convert it with "
         "zt::Gbk, or compile the literals as GBK (-fexec-charset=GBK, as zt_add_plugin does "
         "without UTF8_LITERALS)";
}

}  // namespace zt::hostcore
