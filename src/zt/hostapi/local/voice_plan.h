// What the voice transcoders do, as data: the tools each one needs, the
// command lines it runs, the temporary files it reads and deletes, and the
// messages it logs. Free of windows.h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "zt/services/bytes.h"

namespace zt {

enum class VoiceTool { Ffmpeg, SilkDecoder, SilkEncoder };

// The tool's file below the run directory.
const char* VoiceToolFile(VoiceTool tool);

// One tool run. In the arguments, {in} stands for the caller's path and {B}
// for the temporary base; everything else is literal.
struct VoiceStep {
  VoiceTool tool;
  const char* arguments;
};

struct VoiceOperation {
  const char* missingToolMessage;
  const char* missingInputMessage;
  const char* finishedMessage;
  std::vector<VoiceTool> tools;  // checked in this order
  std::vector<VoiceStep> steps;
  std::vector<VoiceStep> amrSteps;  // used instead of steps for an AMR input; none: no test
  const char* resultEnding;
  std::vector<const char*> deletedEndings;  // in this order
};

const VoiceOperation& SilkDecoding();
const VoiceOperation& SilkEncoding();
const VoiceOperation& AmrEncoding();

// A tool run that did no work: the tool could not be started, or it was
// still running at the time limit and was ended.
enum class VoiceToolTrouble { NotStarted, Stopped };

// The line logged for such a run, on its own before the finished message
// (which is logged whatever the tools did), named as the finished message
// names the operation: "silk解码->ffmpeg未能启动".
std::string VoiceTroubleMessage(const VoiceOperation& operation, VoiceTool tool,
                                VoiceToolTrouble trouble);

// The endings of every temporary file any transcoder writes.
const std::vector<const char*>& VoiceEndings();

// The work directory below the run directory.
inline constexpr const char* kVoiceWorkDirectory = "\\main\\data\\voice";

// The part of the caller's path that names the temporary files: what follows
// the last backslash, slash or colon, so the files cannot leave the work
// directory (or name a stream of another file), with wildcard and other
// characters that no file name may hold replaced by "_".
std::string VoiceFileName(std::string_view path);

// The temporary base: the work directory, the number and the file name, cut
// before the file name's last dot. A file name without a dot is kept whole,
// so the cut never falls on a dot of the directories. The dots and tildes
// left in the name become "_": a base without a dot is no other base with
// an ending, so the files of two calls whose bases differ never meet, and
// without a tilde it cannot be taken for another file's 8.3 name.
std::string VoiceBase(std::string_view runDirectory, int32_t number, std::string_view fileName);

// The command line of a step: the tool by its quoted full path, then the
// step's arguments.
std::string VoiceCommand(std::string_view runDirectory, const VoiceStep& step,
                         std::string_view input, std::string_view base);

// A path the tools can be given as it is: well-formed GBK (a stray lead byte
// would turn into a wildcard, or swallow the quote behind it), and without
// any of * ? < > and the double quote, which the existence test takes for
// wildcards and matches although no tool can open such a path; without the
// quote it also stays one argument between double quotes. (A trailing
// backslash would escape the closing quote, but such a path never passes the
// existence test.)
bool UsableVoicePath(std::string_view path);

// The bytes of a file that tell its kind.
inline constexpr std::size_t kAmrMagicSize = 5;
// Whether the file's bytes begin with the AMR magic "#!AMR".
bool IsAmrFile(const Bytes& head);

}  // namespace zt
