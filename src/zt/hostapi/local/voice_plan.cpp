#include "zt/hostapi/local/voice_plan.h"

#include "zt/text/text.h"
#include "zt/text/well_formed.h"

namespace zt {
namespace {

constexpr char kMissingSilkTool[] = "silk解码->corn文件夹缺少语音转码库，请自行到官网或交流群下载";
constexpr char kMissingSilkInput[] = "silk解码->音频文件不存在";
constexpr char kMissingAmrTool[] = "amr解码->corn文件夹缺少语音转码库，请自行到官网或交流群下载";
constexpr char kMissingAmrInput[] = "amr解码->音频文件不存在";
constexpr char kToolNotStarted[] = "未能启动";
constexpr char kToolStopped[] = "运行超时，已被终止";

bool ForbiddenInFileName(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == '*' || c == '?' || c == '<' || c == '>' ||
         c == '|' || c == '"';
}

}  // namespace

const char* VoiceToolFile(VoiceTool tool) {
  switch (tool) {
    case VoiceTool::Ffmpeg:
      return "\\main\\corn\\ffmpeg.exe";
    case VoiceTool::SilkDecoder:
      return "\\main\\corn\\silk_v3_decoder.exe";
    case VoiceTool::SilkEncoder:
      return "\\main\\corn\\silkencoder.exe";
  }
  return "";
}

const VoiceOperation& SilkDecoding() {
  static const VoiceOperation operation{
      kMissingSilkTool,
      kMissingSilkInput,
      "silk解码->解码完成",
      {VoiceTool::Ffmpeg, VoiceTool::SilkDecoder},
      {{VoiceTool::SilkDecoder, "\"{in}\" \"{B}.pcm\""},
       {VoiceTool::Ffmpeg, "-f s16le -ar 24000 -ac 1 -i \"{B}.pcm\" \"{B}.mp3\""}},
      {{VoiceTool::Ffmpeg, "-i \"{in}\" \"{B}.mp3\""}},
      ".mp3",
      {".mp3", ".pcm"}};
  return operation;
}

const VoiceOperation& SilkEncoding() {
  static const VoiceOperation operation{
      kMissingSilkTool,
      kMissingSilkInput,
      "silk编码->编码完成",
      {VoiceTool::Ffmpeg, VoiceTool::SilkEncoder},
      {{VoiceTool::Ffmpeg, "-i \"{in}\" -f s16le -ar 24000 -ac 1 -acodec pcm_s16le \"{B}.pcm\""},
       {VoiceTool::SilkEncoder, "pts -i \"{B}.pcm\" -o \"{B}.silk\" -s 24000"}},
      {},
      ".silk",
      {".pcm", ".silk"}};
  return operation;
}

const VoiceOperation& AmrEncoding() {
  static const VoiceOperation operation{
      kMissingAmrTool,
      kMissingAmrInput,
      "amr编码->编码完成",
      {VoiceTool::Ffmpeg},
      {{VoiceTool::Ffmpeg, "-i \"{in}\" -f wav \"{B}.wav\""},
       {VoiceTool::Ffmpeg, "-i \"{B}.wav\" -ar 8000 -ab 12.2k -ac 1 \"{B}.amr\""}},
      {},
      ".amr",
      {".wav", ".amr"}};
  return operation;
}

std::string VoiceTroubleMessage(const VoiceOperation& operation, VoiceTool tool,
                                VoiceToolTrouble trouble) {
  constexpr std::string_view kOperationEnd = "->";
  constexpr std::string_view kProgramEnding = ".exe";
  const std::string_view finished = operation.finishedMessage;
  const std::string_view name = finished.substr(0, finished.find(kOperationEnd));
  std::string_view program = VoiceToolFile(tool);
  program = program.substr(program.rfind('\\') + 1);
  program.remove_suffix(kProgramEnding.size());
  text::TextBuilder line;
  line.Append(name, kOperationEnd, program,
              trouble == VoiceToolTrouble::NotStarted ? kToolNotStarted : kToolStopped);
  return line.Take();
}

const std::vector<const char*>& VoiceEndings() {
  static const std::vector<const char*> endings{".pcm", ".mp3", ".silk", ".wav", ".amr"};
  return endings;
}

std::string VoiceFileName(std::string_view path) {
  std::string name;
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t width = text::CharWidth(path, i);
    const char c = path[i];
    if (width == 1 && (c == '\\' || c == '/' || c == ':')) {
      name.clear();
    } else if (width == 1 && ForbiddenInFileName(c)) {
      name.push_back('_');
    } else {
      name.append(path.substr(i, width));
    }
    i += width;
  }
  return name;
}

std::string VoiceBase(std::string_view runDirectory, int32_t number, std::string_view fileName) {
  const int dot = text::FindFromEnd(fileName, ".");
  const std::string_view cut = dot == -1 ? fileName : fileName.substr(0, dot - 1);
  std::string stem;
  for (std::size_t i = 0; i < cut.size();) {
    const std::size_t width = text::CharWidth(cut, i);
    const bool plain = width == 2 || (cut[i] != '.' && cut[i] != '~');
    stem.append(plain ? cut.substr(i, width) : std::string_view("_"));
    i += width;
  }
  text::TextBuilder base;
  base.Append(runDirectory, kVoiceWorkDirectory, "\\", text::ToText(number), stem);
  return base.Take();
}

std::string VoiceCommand(std::string_view runDirectory, const VoiceStep& step,
                         std::string_view input, std::string_view base) {
  text::TextBuilder line;
  line.Append("\"", runDirectory, VoiceToolFile(step.tool), "\" ");
  const std::string_view arguments = step.arguments;
  for (std::size_t i = 0; i < arguments.size();) {
    if (arguments.substr(i, 4) == "{in}") {
      line.Append(input);
      i += 4;
    } else if (arguments.substr(i, 3) == "{B}") {
      line.Append(base);
      i += 3;
    } else {
      line.Append(arguments.substr(i, 1));
      ++i;
    }
  }
  return line.Take();
}

bool UsableVoicePath(std::string_view path) {
  // No GBK trail byte is a double quote or a wildcard, so in a well-formed
  // path a byte search is exact. The directory search also takes < and > (and
  // the quote) for wildcards: "voice.sil>" finds voice.silk.
  return text::IsWellFormedGbk(path) && path.find_first_of("\"?*<>") == std::string_view::npos;
}

bool IsAmrFile(const Bytes& head) {
  static constexpr char kMagic[] = "#!AMR";
  return head.size() >= kAmrMagicSize &&
         std::string_view(reinterpret_cast<const char*>(head.data()), kAmrMagicSize) ==
             std::string_view(kMagic, kAmrMagicSize);
}

}  // namespace zt
