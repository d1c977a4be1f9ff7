// The temporary files of two voice calls, for any two paths and numbers: a
// file of one call is a file of the other only when both calls have the
// same base, which the reservation of the base keeps apart. Bases hold no
// dot and no tilde after the number.
#include <array>

#include "fuzz_input.h"
#include "zt/hostapi/local/voice_plan.h"
#include "zt/text/text.h"

namespace {

constexpr std::string_view kRun = "C:\\host";
constexpr std::array<std::string_view, 6> kEndings = {"", ".pcm", ".mp3", ".silk", ".wav", ".amr"};
constexpr std::array<std::string_view, 6> kPieces = {".pcm", ".mp3", ".silk", "~1", ".", " "};

// As the file system matches names: letters without case, trailing blanks
// and dots dropped. Folding every byte that reads as a letter only makes
// more names equal, so the property below is stricter for it.
std::string Normal(std::string name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

std::string Path(FuzzedDataProvider& in) {
  std::string path = fuzz::Text(in, 40);
  for (int k = in.ConsumeIntegralInRange(0, 3); k > 0; --k) {
    const auto piece = in.ConsumeIntegralInRange<std::size_t>(0, kPieces.size() - 1);
    path.insert(in.ConsumeIntegralInRange<std::size_t>(0, path.size()), kPieces[piece]);
  }
  return path;
}

void CheckNoDotOrTilde(const std::string& base) {
  const std::size_t directory = kRun.size() + std::string_view(zt::kVoiceWorkDirectory).size();
  const std::string_view name = std::string_view(base).substr(directory);
  for (std::size_t i = 0; i < name.size(); i += zt::text::CharWidth(name, i)) {
    FUZZ_CHECK(zt::text::CharWidth(name, i) == 2 || (name[i] != '.' && name[i] != '~'));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int32_t first = in.ConsumeIntegralInRange<int32_t>(1000, 999999);
  const int32_t second =
      in.ConsumeBool() ? first : in.ConsumeIntegralInRange<int32_t>(1000, 999999);
  const std::string a = zt::VoiceBase(kRun, first, zt::VoiceFileName(Path(in)));
  const std::string b = zt::VoiceBase(kRun, second, zt::VoiceFileName(Path(in)));
  CheckNoDotOrTilde(a);
  CheckNoDotOrTilde(b);
  for (std::string_view x : kEndings) {
    for (std::string_view y : kEndings) {
      if (Normal(a + std::string(x)) == Normal(b + std::string(y))) {
        FUZZ_CHECK(Normal(a) == Normal(b));
      }
    }
  }
  return 0;
}
