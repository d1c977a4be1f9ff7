#include "zt/hostapi/local/voice_transcoding.h"

#include <windows.h>

#include <optional>

#include "zt/hostapi/host_api_client.h"
#include "zt/services/files.h"
#include "zt/services/process.h"
#include "zt/services/random.h"
#include "zt/services/run_directory.h"
#include "zt/services/scoped_win.h"

namespace zt {
namespace {

// Bases tried before giving up: only a work directory flooded with
// temporary files exhausts them.
constexpr int kBaseDraws = 1000;

void Log(const HostApiClient& client, TextArg message) { client.输出日志(message); }

bool ToolsPresent(const VoiceOperation& operation, const std::string& runDirectory) {
  for (VoiceTool tool : operation.tools) {
    if (!FileExists(runDirectory + VoiceToolFile(tool))) return false;
  }
  return true;
}

bool AnyTemporaryFile(const std::string& base) {
  for (const char* ending : VoiceEndings()) {
    if (FileExists(base + ending)) return true;
  }
  return false;
}

struct ReservedBase {
  std::string base;
  bool reserved;  // created as a file of its own, to be deleted at the end
};

enum class Reservation { Made, Taken, Impossible };

Reservation Reserve(const std::string& base) {
  Handle marker(CreateFileA(base.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (marker.Valid()) return Reservation::Made;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Reservation::Taken
                                                                     : Reservation::Impossible;
}

// The base of this call's temporary files, created first as an empty file:
// the creation fails when the base exists, so two calls drawing the same
// number (every thread's generator starts alike) never share a base, and
// numbers whose files are left from an earlier run are drawn again. Bases
// hold no dot, so two different ones never share a file either. Without
// a work directory nothing can be reserved, and the tools fail as they
// would; nullopt when no base is free.
std::optional<ReservedBase> ReserveBase(const std::string& runDirectory,
                                        const std::string& fileName, VoiceNumberSource draw) {
  for (int drawn = 0; drawn < kBaseDraws; ++drawn) {
    std::string base = VoiceBase(runDirectory, draw(), fileName);
    switch (Reserve(base)) {
      case Reservation::Impossible:
        return ReservedBase{base, false};
      case Reservation::Taken:
        continue;
      case Reservation::Made:
        if (!AnyTemporaryFile(base)) return ReservedBase{base, true};
        RemoveFile(base);
    }
  }
  return std::nullopt;
}

std::optional<VoiceToolTrouble> TroubleOf(BoundedRun run) {
  switch (run) {
    case BoundedRun::NotStarted:
      return VoiceToolTrouble::NotStarted;
    case BoundedRun::Stopped:
      return VoiceToolTrouble::Stopped;
    case BoundedRun::Ended:
      break;
  }
  return std::nullopt;
}

Bytes RunSteps(const HostApiClient& client, const VoiceOperation& operation,
               const std::string& input, const std::string& runDirectory, const std::string& base,
               uint32_t toolLimitMs) {
  const bool amr = !operation.amrSteps.empty() && IsAmrFile(ReadFileStart(input, kAmrMagicSize));
  for (const VoiceStep& step : amr ? operation.amrSteps : operation.steps) {
    const BoundedRun run =
        RunHiddenWithin(VoiceCommand(runDirectory, step, input, base), toolLimitMs);
    if (const std::optional<VoiceToolTrouble> trouble = TroubleOf(run)) {
      Log(client, VoiceTroubleMessage(operation, step.tool, *trouble));
    }
  }
  return ReadWholeFile(base + operation.resultEnding);
}

}  // namespace

int32_t DrawVoiceNumber() { return RandomNumber(1000, 999999); }

Bytes TranscodeVoice(const HostApiClient& client, const VoiceOperation& operation,
                     const std::string& input, const std::string& runDirectory,
                     uint32_t toolLimitMs, VoiceNumberSource draw) {
  if (!ToolsPresent(operation, runDirectory)) {
    Log(client, operation.missingToolMessage);
    return {};
  }
  if (!UsableVoicePath(input) || !FileExists(input)) {
    Log(client, operation.missingInputMessage);
    return {};
  }
  const std::string workDirectory = runDirectory + kVoiceWorkDirectory;
  if (!FileExists(workDirectory)) MakeDirectory(workDirectory);
  Bytes result;
  if (std::optional<ReservedBase> base = ReserveBase(runDirectory, VoiceFileName(input), draw)) {
    result = RunSteps(client, operation, input, runDirectory, base->base, toolLimitMs);
    for (const char* ending : operation.deletedEndings) RemoveFile(base->base + ending);
    if (base->reserved) RemoveFile(base->base);
  }
  Log(client, operation.finishedMessage);
  return result;
}

Bytes HostApiClient::silk解码(TextArg path) const {
  return TranscodeVoice(*this, SilkDecoding(), path.CStr(), RunDirectory(), kVoiceToolLimitMs);
}

Bytes HostApiClient::silk编码(TextArg path) const {
  return TranscodeVoice(*this, SilkEncoding(), path.CStr(), RunDirectory(), kVoiceToolLimitMs);
}

Bytes HostApiClient::amr编码(TextArg path) const {
  return TranscodeVoice(*this, AmrEncoding(), path.CStr(), RunDirectory(), kVoiceToolLimitMs);
}

}  // namespace zt
