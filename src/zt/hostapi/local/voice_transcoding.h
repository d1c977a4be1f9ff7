// The voice transcoders behind silk解码, silk编码 and amr编码: external tools
// under the run directory convert a voice file through temporary files in
// its work directory, and the outcome is logged through 输出日志.
#pragma once

#include <cstdint>
#include <string>

#include "zt/hostapi/local/voice_plan.h"
#include "zt/services/bytes.h"

namespace zt {

class HostApiClient;

// How long one tool may run before it is ended. A conversion of a voice
// message takes seconds; ffmpeg asked to overwrite a file waits for an answer
// that never comes.
inline constexpr uint32_t kVoiceToolLimitMs = 120000;

// Where the numbers of the temporary bases come from: 1000 to 999999.
using VoiceNumberSource = int32_t (*)();
int32_t DrawVoiceNumber();

// Converts the file at `input` as `operation` says, with the tools and the
// work directory below `runDirectory`; logs through `client`. The converted
// file's bytes, or empty when anything failed.
Bytes TranscodeVoice(const HostApiClient& client, const VoiceOperation& operation,
                     const std::string& input, const std::string& runDirectory,
                     uint32_t toolLimitMs, VoiceNumberSource draw = DrawVoiceNumber);

}  // namespace zt
