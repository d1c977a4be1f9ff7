// The voice transcoders with stand-in tools (stand_in_tool.exe copied as
// ffmpeg.exe, silk_v3_decoder.exe and silkencoder.exe) in a main\corn tree
// of a temporary run directory. Each conversion runs on a fresh thread, whose
// generator starts afresh, so its first temporary number is 1041.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "local_host.h"
#include "support/temp_directory.h"
#include "zt/hostapi/local/voice_transcoding.h"
#include "zt/services/run_directory.h"
#include "zt/services/scoped_win.h"
#include "zt/testhost/plugin_library.h"

namespace {

using zt::Bytes;

constexpr char kMissingSilkTool[] = "silk解码->corn文件夹缺少语音转码库，请自行到官网或交流群下载";
constexpr char kMissingSilkInput[] = "silk解码->音频文件不存在";
constexpr char kMissingAmrTool[] = "amr解码->corn文件夹缺少语音转码库，请自行到官网或交流群下载";
constexpr char kMissingAmrInput[] = "amr解码->音频文件不存在";
constexpr char kSilkDecoded[] = "silk解码->解码完成";
constexpr char kSilkEncoded[] = "silk编码->编码完成";
constexpr char kAmrEncoded[] = "amr编码->编码完成";

const char* const kTools[] = {"ffmpeg.exe", "silk_v3_decoder.exe", "silkencoder.exe"};

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    lines.push_back(text.substr(from, end - from));
  }
  return lines;
}

std::vector<std::string> Entries(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

// Replaces {R}, {in} and {B} in an expected command line.
std::string Expand(std::string line, const std::string& r, const std::string& in,
                   const std::string& b) {
  for (const auto& [mark, value] :
       {std::pair<std::string, std::string>{"{R}", r}, {"{in}", in}, {"{B}", b}}) {
    for (std::size_t at; (at = line.find(mark)) != std::string::npos;)
      line.replace(at, mark.size(), value);
  }
  return line;
}

class VoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentVariableA("ZT_STAND_IN", nullptr);
    for (const char* sub : {"\\main", "\\main\\corn", "\\main\\data", "\\in dir"}) {
      ASSERT_TRUE(CreateDirectoryA((R() + sub).c_str(), nullptr));
    }
    const std::string tool = zt::testkit::BesideProgram("stand_in_tool.exe");
    for (const char* name : kTools) {
      ASSERT_TRUE(CopyFileA(tool.c_str(), (Corn() + "\\" + name).c_str(), FALSE));
    }
    // The text is copied during the call, as a host does: some are made for
    // the call and gone once it has returned.
    host_.Add("输出日志", 4,
              [this, answer = host_.Answer("已记录")](const zt::testkit::Call& call) {
                logTexts_.push_back(zt::testkit::TextAt(call.words[1]));
                return answer(call);
              });
  }
  void TearDown() override { SetEnvironmentVariableA("ZT_STAND_IN", nullptr); }

  std::string R() const { return run_.Path(); }
  std::string Corn() const { return R() + "\\main\\corn"; }
  std::string Work() const { return R() + "\\main\\data\\voice"; }
  std::string Input(const std::string& name, const std::string& content) const {
    const std::string path = R() + "\\in dir\\" + name;
    EXPECT_TRUE(zttest::PutFile(path, content));
    return path;
  }

  Bytes Convert(const zt::VoiceOperation& operation, const std::string& input,
                uint32_t limitMs = 30000) const {
    Bytes result;
    std::thread([&] {
      result = zt::TranscodeVoice(host_.Client(), operation, input, R(), limitMs);
    }).join();
    return result;
  }

  // Decodes both silk files at once, each on a thread of its own.
  std::pair<Bytes, Bytes> DecodeTogether(const std::string& first, const std::string& second,
                                         uint32_t limitMs, zt::VoiceNumberSource draw) const {
    std::pair<Bytes, Bytes> results;
    auto decode = [&](const std::string& input, Bytes& result) {
      result = zt::TranscodeVoice(host_.Client(), zt::SilkDecoding(), input, R(), limitMs, draw);
    };
    std::thread one(decode, std::cref(first), std::ref(results.first));
    std::thread two(decode, std::cref(second), std::ref(results.second));
    one.join();
    two.join();
    return results;
  }

  std::vector<std::string> ToolCalls() const {
    const std::string path = Corn() + "\\calls.txt";
    return zttest::PathExists(path) ? Lines(zttest::GetFile(path)) : std::vector<std::string>{};
  }

  // The texts logged since the calls were last cleared, each checked to
  // carry the default colours.
  std::vector<std::string> Logged() const {
    const std::vector<zt::testkit::Call> calls = host_.CallsTo("输出日志");
    for (const auto& call : calls) {
      EXPECT_EQ(zt::testkit::TextAt(call.words[0]), zttest::kPluginKey);
      EXPECT_EQ(call.words[2], 0x8000u);
      EXPECT_EQ(call.words[3], 0xFFFFFFu);
    }
    return std::vector<std::string>(logTexts_.end() - static_cast<std::ptrdiff_t>(calls.size()),
                                    logTexts_.end());
  }

  zttest::TempDirectory run_;
  zttest::LocalHost host_;
  std::vector<std::string> logTexts_;  // every text logged, in order
};

struct BranchCase {
  const char* what;
  const zt::VoiceOperation& (*operation)();
  std::string content;
  std::vector<std::string> commands;
  std::string result;
  const char* finished;
};

TEST_F(VoiceTest, EachBranchRunsItsCommandLinesAndLeavesNoFileBehind) {
  const std::string ffmpeg = "\"{R}\\main\\corn\\ffmpeg.exe\" ";
  const BranchCase cases[] = {
      {"silk",
       zt::SilkDecoding,
       "SILK",
       {"\"{R}\\main\\corn\\silk_v3_decoder.exe\" \"{in}\" \"{B}.pcm\"",
        ffmpeg + "-f s16le -ar 24000 -ac 1 -i \"{B}.pcm\" \"{B}.mp3\""},
       "ffmpeg(silk_v3_decoder(SILK))",
       kSilkDecoded},
      {"empty, taken for silk",
       zt::SilkDecoding,
       "",
       {"\"{R}\\main\\corn\\silk_v3_decoder.exe\" \"{in}\" \"{B}.pcm\"",
        ffmpeg + "-f s16le -ar 24000 -ac 1 -i \"{B}.pcm\" \"{B}.mp3\""},
       "ffmpeg(silk_v3_decoder())",
       kSilkDecoded},
      {"#!AM is no AMR",
       zt::SilkDecoding,
       "#!AM",
       {"\"{R}\\main\\corn\\silk_v3_decoder.exe\" \"{in}\" \"{B}.pcm\"",
        ffmpeg + "-f s16le -ar 24000 -ac 1 -i \"{B}.pcm\" \"{B}.mp3\""},
       "ffmpeg(silk_v3_decoder(#!AM))",
       kSilkDecoded},
      {"AMR",
       zt::SilkDecoding,
       "#!AMR\n\x3C\x01",
       {ffmpeg + "-i \"{in}\" \"{B}.mp3\""},
       "ffmpeg(#!AMR\n\x3C\x01)",
       kSilkDecoded},
      {"wide-band AMR",
       zt::SilkDecoding,
       "#!AMR-WB\n",
       {ffmpeg + "-i \"{in}\" \"{B}.mp3\""},
       "ffmpeg(#!AMR-WB\n)",
       kSilkDecoded},
      {"silk encoding",
       zt::SilkEncoding,
       "WAVE",
       {ffmpeg + "-i \"{in}\" -f s16le -ar 24000 -ac 1 -acodec pcm_s16le \"{B}.pcm\"",
        "\"{R}\\main\\corn\\silkencoder.exe\" pts -i \"{B}.pcm\" -o \"{B}.silk\" -s 24000"},
       "silkencoder(ffmpeg(WAVE))",
       kSilkEncoded},
      {"AMR encoding",
       zt::AmrEncoding,
       "WAVE",
       {ffmpeg + "-i \"{in}\" -f wav \"{B}.wav\"",
        ffmpeg + "-i \"{B}.wav\" -ar 8000 -ab 12.2k -ac 1 \"{B}.amr\""},
       "ffmpeg(ffmpeg(WAVE))",
       kAmrEncoded},
  };
  for (const BranchCase& c : cases) {
    SCOPED_TRACE(c.what);
    host_.Fake().ClearCalls();
    DeleteFileA((Corn() + "\\calls.txt").c_str());
    const std::string input = Input("voice.silk", c.content);
    const std::string base = Work() + "\\1041voice";

    EXPECT_EQ(Text(Convert(c.operation(), input)), c.result);
    std::vector<std::string> expected;
    for (const std::string& line : c.commands) expected.push_back(Expand(line, R(), input, base));
    EXPECT_EQ(ToolCalls(), expected);
    EXPECT_EQ(Logged(), std::vector<std::string>{c.finished});
    EXPECT_TRUE(zttest::PathExists(Work()));
    EXPECT_TRUE(Entries(Work()).empty());
    EXPECT_EQ(zttest::GetFile(input), c.content) << "the input is never changed";
  }
}

struct MissingToolCase {
  const char* tool;
  const zt::VoiceOperation& (*operation)();
  const char* message;
};

TEST_F(VoiceTest, AMissingToolIsLoggedAndNothingIsCreated) {
  const std::string input = Input("voice.silk", "SILK");
  const MissingToolCase cases[] = {
      {"ffmpeg.exe", zt::SilkDecoding, kMissingSilkTool},
      {"ffmpeg.exe", zt::SilkEncoding, kMissingSilkTool},
      {"ffmpeg.exe", zt::AmrEncoding, kMissingAmrTool},
      {"silk_v3_decoder.exe", zt::SilkDecoding, kMissingSilkTool},
      {"silkencoder.exe", zt::SilkEncoding, kMissingSilkTool},
  };
  for (const MissingToolCase& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.message);
    host_.Fake().ClearCalls();
    const std::string tool = Corn() + "\\" + c.tool;
    const std::string aside = R() + "\\aside.exe";
    ASSERT_TRUE(MoveFileA(tool.c_str(), aside.c_str()));
    EXPECT_TRUE(Convert(c.operation(), input).empty());
    ASSERT_TRUE(MoveFileA(aside.c_str(), tool.c_str()));
    EXPECT_EQ(Logged(), std::vector<std::string>{c.message});
  }
  EXPECT_TRUE(ToolCalls().empty());
  EXPECT_FALSE(zttest::PathExists(Work()));
}

TEST_F(VoiceTest, AMissingOrUnusableInputIsLoggedAndNothingRuns) {
  Input("voice.silk", "SILK");
  const std::string victim = R() + "\\victim.mp3";
  const std::vector<std::string> inputs = {
      R() + "\\in dir\\absent.silk",
      R() + "\\in dir\\",
      "",
      // Between quotes this would end the input early and hand ffmpeg -y and
      // a file of the caller's choosing to overwrite; its ".." steps back
      // over the quoted part, so the path names an existing file.
      R() + "\\in dir\\a\" -y \"victim.mp3\\..\\..\\in dir\\voice.silk",
      R() + "\\in dir\\voice.silk\" -y \"" + victim,
      R() + "\\in dir\\voice\"silk",
      // Wildcards match in the existence test, but no tool can open them;
      // "<" and ">" are wildcards too ("voice.sil>" finds voice.silk).
      R() + "\\in dir\\vo*.silk",
      R() + "\\in dir\\voice.sil?",
      R() + "\\in dir\\voice.sil>",
      R() + "\\in dir\\voice.sil<",
      // A lead byte standing last turns into a '?' on its way to the file
      // system, which matches voice.silk and then some.
      R() + "\\in dir\\voice.silk\xB6",
      R() + "\\in dir\\voice.sil\xB6",
  };
  for (const auto& [operation, message] : {std::pair<const zt::VoiceOperation& (*)(), const char*>{
                                               zt::SilkDecoding, kMissingSilkInput},
                                           {zt::SilkEncoding, kMissingSilkInput},
                                           {zt::AmrEncoding, kMissingAmrInput}}) {
    for (const std::string& input : inputs) {
      SCOPED_TRACE(input);
      host_.Fake().ClearCalls();
      EXPECT_TRUE(Convert(operation(), input).empty());
      EXPECT_EQ(Logged(), std::vector<std::string>{message});
    }
  }
  EXPECT_TRUE(ToolCalls().empty());
  EXPECT_FALSE(zttest::PathExists(Work()));
  EXPECT_FALSE(zttest::PathExists(victim));
}

struct NameCase {
  std::string input;     // relative to the run directory unless it starts with "!"
  std::string baseName;  // the temporary base's name in the work directory
  std::string result;
};

TEST_F(VoiceTest, TheTemporaryBaseStaysInTheWorkDirectoryWhateverThePath) {
  Input("voice.silk", "V");
  Input("a.b.silk", "AB");
  Input("noext", "N");
  const NameCase cases[] = {
      {"\\in dir\\a.b.silk", "1041a_b", "ffmpeg(silk_v3_decoder(AB))"},
      {"\\in dir\\noext", "1041noext", "ffmpeg(silk_v3_decoder(N))"},
      {"/in dir/voice.silk", "1041voice", "ffmpeg(silk_v3_decoder(V))"},
      {"\\main\\..\\in dir/../in dir\\..\\in dir/voice.silk", "1041voice",
       "ffmpeg(silk_v3_decoder(V))"},
      {"!voice.silk", "1041voice", "ffmpeg(silk_v3_decoder(V))"},
  };
  char before[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryA((R() + "\\in dir").c_str()));
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.input);
    DeleteFileA((Corn() + "\\calls.txt").c_str());
    const std::string input = c.input[0] == '!' ? c.input.substr(1) : R() + c.input;
    EXPECT_EQ(Text(Convert(zt::SilkDecoding(), input)), c.result);
    const std::vector<std::string> calls = ToolCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "\"" + Corn() + "\\silk_v3_decoder.exe\" \"" + input + "\" \"" + Work() +
                            "\\" + c.baseName + ".pcm\"");
    EXPECT_TRUE(Entries(Work()).empty());
  }
  SetCurrentDirectoryA(before);
  EXPECT_EQ(Entries(R() + "\\in dir").size(), 3u) << "nothing was written beside the inputs";
}

TEST_F(VoiceTest, ToolsThatWriteNothingGiveAnEmptyResultAndTheFinishedMessage) {
  SetEnvironmentVariableA("ZT_STAND_IN", "silent");
  const std::string input = Input("voice.silk", "SILK");
  EXPECT_TRUE(Convert(zt::SilkEncoding(), input).empty());
  EXPECT_EQ(ToolCalls().size(), 2u);
  EXPECT_EQ(Logged(), std::vector<std::string>{kSilkEncoded});
  EXPECT_TRUE(Entries(Work()).empty());
}

TEST_F(VoiceTest, AToolThatNeverEndsIsEndedAtTheLimit) {
  SetEnvironmentVariableA("ZT_STAND_IN", "hang:ffmpeg");
  const std::string input = Input("voice.silk", "SILK");
  EXPECT_TRUE(Convert(zt::SilkDecoding(), input, 1500).empty());
  EXPECT_EQ(ToolCalls().size(), 2u);
  EXPECT_EQ(Logged(),
            (std::vector<std::string>{"silk解码->ffmpeg运行超时，已被终止", kSilkDecoded}));
  // The decoder's .pcm was deleted once the hanging ffmpeg had gone.
  EXPECT_TRUE(Entries(Work()).empty());
}

struct UnstartableCase {
  const char* tool;
  const zt::VoiceOperation& (*operation)();
  std::size_t callsLeft;  // of the stand-ins that did start
  std::vector<std::string> logged;
};

// A tool file that is no program: the other tools still run, the conversion
// fails, and the log says which tool did not start before the finished line.
TEST_F(VoiceTest, AToolThatCannotStartIsLoggedOnALineOfItsOwn) {
  const std::string input = Input("voice.silk", "SILK");
  const UnstartableCase cases[] = {
      {"silkencoder.exe", zt::SilkEncoding, 1, {"silk编码->silkencoder未能启动", kSilkEncoded}},
      {"silk_v3_decoder.exe",
       zt::SilkDecoding,
       1,
       {"silk解码->silk_v3_decoder未能启动", kSilkDecoded}},
      {"ffmpeg.exe",
       zt::AmrEncoding,
       0,
       {"amr编码->ffmpeg未能启动", "amr编码->ffmpeg未能启动", kAmrEncoded}},
  };
  for (const UnstartableCase& c : cases) {
    SCOPED_TRACE(c.tool);
    host_.Fake().ClearCalls();
    DeleteFileA((Corn() + "\\calls.txt").c_str());
    const std::string tool = Corn() + "\\" + c.tool;
    const std::string aside = R() + "\\aside.exe";
    ASSERT_TRUE(MoveFileA(tool.c_str(), aside.c_str()));
    ASSERT_TRUE(zttest::PutFile(tool, "no program"));
    EXPECT_TRUE(Convert(c.operation(), input).empty());
    ASSERT_TRUE(DeleteFileA(tool.c_str()));
    ASSERT_TRUE(MoveFileA(aside.c_str(), tool.c_str()));
    EXPECT_EQ(ToolCalls().size(), c.callsLeft);
    EXPECT_EQ(Logged(), c.logged);
    EXPECT_TRUE(Entries(Work()).empty());
  }
}

TEST_F(VoiceTest, FilesOfAnEarlierRunAreNeitherReusedNorTouched) {
  const std::string input = Input("voice.silk", "SILK");
  ASSERT_TRUE(CreateDirectoryA(Work().c_str(), nullptr));
  for (const char* stale : {"1041voice.mp3", "1041voice.pcm", "1041voice"}) {
    SCOPED_TRACE(stale);
    const std::string path = Work() + "\\" + stale;
    ASSERT_TRUE(zttest::PutFile(path, "OLD"));
    DeleteFileA((Corn() + "\\calls.txt").c_str());
    // ffmpeg would stop and ask before overwriting a stale .mp3.
    EXPECT_EQ(Text(Convert(zt::SilkDecoding(), input, 5000)), "ffmpeg(silk_v3_decoder(SILK))");
    EXPECT_EQ(zttest::GetFile(path), "OLD");
    EXPECT_EQ(ToolCalls().at(0).find("\\1041voice"), std::string::npos);
    EXPECT_EQ(Entries(Work()), std::vector<std::string>{stale});
    DeleteFileA(path.c_str());
  }
}

TEST_F(VoiceTest, TwoCallsDrawingTheSameNumberUseFilesOfTheirOwn) {
  SetEnvironmentVariableA("ZT_STAND_IN", "slow");
  ASSERT_TRUE(CreateDirectoryA((R() + "\\other").c_str(), nullptr));
  const std::string first = Input("voice.silk", "FIRST");
  const std::string second = R() + "\\other\\voice.silk";
  ASSERT_TRUE(zttest::PutFile(second, "SECOND"));
  // Both threads' generators start alike, so both draw 1041 first.
  const auto [a, b] = DecodeTogether(first, second, 30000, zt::DrawVoiceNumber);
  EXPECT_EQ(Text(a), "ffmpeg(silk_v3_decoder(FIRST))");
  EXPECT_EQ(Text(b), "ffmpeg(silk_v3_decoder(SECOND))");
  EXPECT_EQ(ToolCalls().size(), 4u);
  EXPECT_TRUE(Entries(Work()).empty());
}

int32_t AlwaysTheSameNumber() { return 1041; }

// Pairs whose bases, cut at the last dot, would be each other's files: the
// second's base 1041x.pcm is the first's intermediate file, 1041x.mp3 its
// result, which ffmpeg would stop and ask to overwrite.
TEST_F(VoiceTest, ConcurrentCallsWithTheSameNumberNeverTouchEachOthersFiles) {
  SetEnvironmentVariableA("ZT_STAND_IN", "slow");
  const std::pair<const char*, const char*> pairs[] = {
      {"x.silk", "x.pcm.silk"}, {"x.pcm.silk", "x.silk"}, {"x.silk", "x.mp3.silk"}};
  for (const auto& [firstName, secondName] : pairs) {
    SCOPED_TRACE(std::string(firstName) + " beside " + secondName);
    DeleteFileA((Corn() + "\\calls.txt").c_str());
    const std::string first = Input(firstName, "FIRST");
    const std::string second = Input(secondName, "SECOND");
    const auto [a, b] = DecodeTogether(first, second, 5000, AlwaysTheSameNumber);
    EXPECT_EQ(Text(a), "ffmpeg(silk_v3_decoder(FIRST))");
    EXPECT_EQ(Text(b), "ffmpeg(silk_v3_decoder(SECOND))");
    EXPECT_EQ(ToolCalls().size(), 4u);
    EXPECT_TRUE(Entries(Work()).empty());
  }
}

// Only the first five bytes tell an AMR file: a voice file larger than the
// address space is no fault.
TEST_F(VoiceTest, AHugeInputIsTestedByItsFirstBytesOnly) {
  SetEnvironmentVariableA("ZT_STAND_IN", "silent");
  const std::string input = Input("huge.amr", "#!AMR\n");
  {
    HANDLE file = CreateFileA(input.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = 3ll << 30;  // sparse: nothing but the size is written
    ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
  }
  EXPECT_TRUE(Convert(zt::SilkDecoding(), input).empty());
  const std::vector<std::string> calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u) << "the AMR branch runs ffmpeg alone";
  EXPECT_EQ(calls[0].find("silk_v3_decoder"), std::string::npos);
  EXPECT_EQ(Logged(), std::vector<std::string>{kSilkDecoded});
  DeleteFileA(input.c_str());
}

TEST_F(VoiceTest, WithoutMainDataTheToolsFailAndNothingIsCreated) {
  ASSERT_TRUE(RemoveDirectoryA((R() + "\\main\\data").c_str()));
  const std::string input = Input("voice.silk", "SILK");
  EXPECT_TRUE(Convert(zt::AmrEncoding(), input).empty());
  EXPECT_EQ(ToolCalls().size(), 2u);
  EXPECT_EQ(Logged(), std::vector<std::string>{kAmrEncoded});
  EXPECT_FALSE(zttest::PathExists(R() + "\\main\\data"));
}

// The client's own operations look below the run directory, the test
// program's directory, which has no main\corn.
TEST(VoiceOperations, LookForTheToolsBelowTheRunDirectory) {
  zt::FixRunDirectory();
  ASSERT_FALSE(zttest::PathExists(zt::RunDirectory() + "\\main"));
  zttest::LocalHost host;
  host.Add("输出日志", 4);
  zttest::TempDirectory dir;
  const std::string input = dir.File("voice.silk");
  ASSERT_TRUE(zttest::PutFile(input, "SILK"));
  EXPECT_TRUE(host.Client().silk解码(input).empty());
  EXPECT_TRUE(host.Client().silk编码(input).empty());
  EXPECT_TRUE(host.Client().amr编码(input).empty());
  std::vector<std::string> logged;
  for (const auto& call : host.CallsTo("输出日志"))
    logged.push_back(zt::testkit::TextAt(call.words[1]));
  EXPECT_EQ(logged,
            (std::vector<std::string>{kMissingSilkTool, kMissingSilkTool, kMissingAmrTool}));
  EXPECT_FALSE(zttest::PathExists(zt::RunDirectory() + "\\main"));
}

// A 440 Hz tone of `seconds`, 16-bit mono at 8000 Hz.
std::string ToneWav(uint32_t seconds) {
  const uint32_t rate = 8000, samples = rate * seconds;
  const double pi = 3.14159265358979323846;
  auto le = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
  };
  std::string data;
  for (uint32_t i = 0; i < samples; ++i) {
    data += le(
        static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * pi * 440 / rate))), 2);
  }
  return "RIFF" + le(36 + data.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
         le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(data.size(), 4) + data;
}

// The duration in seconds that ffmpeg reads from a media file: the
// "Duration: 00:00:01.02" of its report on standard error (kept in `report`),
// or -1 when there is none.
double DurationBy(const std::string& ffmpeg, const std::string& media, const std::string& report) {
  {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    zt::Handle out(CreateFileA(report.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.Valid()) return -1;
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = start.hStdError = out.Get();
    PROCESS_INFORMATION started{};
    std::string line = "\"" + ffmpeg + "\" -hide_banner -i \"" + media + "\"";
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &start, &started)) {
      return -1;
    }
    zt::Handle process(started.hProcess), thread(started.hThread);
    if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0) {
      TerminateProcess(process.Get(), 1);
      return -1;
    }
  }
  const std::string text = zttest::GetFile(report);
  const std::size_t at = text.find("Duration: ");
  unsigned hours = 0, minutes = 0;
  double seconds = 0;
  if (at == std::string::npos ||
      std::sscanf(text.c_str() + at, "Duration: %u:%u:%lf", &hours, &minutes, &seconds) != 3) {
    return -1;
  }
  return hours * 3600.0 + minutes * 60.0 + seconds;
}

// Only where a Windows build of ffmpeg is at hand (ZT_WINDOWS_FFMPEG names
// it; tools/test.sh fetches one); Debian's ffmpeg is a Linux program that
// Wine cannot start.
TEST_F(VoiceTest, ARealFfmpegTurnsAWavIntoAmrAndTheAmrIntoMp3) {
  const char* ffmpeg = std::getenv("ZT_WINDOWS_FFMPEG");
  if (!ffmpeg || !zttest::PathExists(ffmpeg))
    GTEST_SKIP() << "no Windows ffmpeg (ZT_WINDOWS_FFMPEG)";
  ASSERT_TRUE(CopyFileA(ffmpeg, (Corn() + "\\ffmpeg.exe").c_str(), FALSE));
  // Long enough that MP3's encoder delay and last-frame padding (about a
  // quarter second at 8000 Hz) stay well within the margin.
  const uint32_t seconds = 5;
  const Bytes amr = Convert(zt::AmrEncoding(), Input("tone.wav", ToneWav(seconds)), 60000);
  ASSERT_GE(amr.size(), 6u);
  EXPECT_EQ(Text(amr).substr(0, 6), "#!AMR\n");

  // The AMR branch of silk解码 needs ffmpeg alone.
  const Bytes mp3 = Convert(zt::SilkDecoding(), Input("tone.amr", Text(amr)), 60000);
  ASSERT_GE(mp3.size(), 3u);
  const bool frame = mp3[0] == 0xFF && (mp3[1] & 0xE0) == 0xE0;
  EXPECT_TRUE(Text(mp3).substr(0, 3) == "ID3" || frame);
  EXPECT_TRUE(ToolCalls().empty()) << "the stand-in silk decoder ran";
  EXPECT_TRUE(Entries(Work()).empty());

  const std::string heard = Input("tone.mp3", Text(mp3));
  const std::string report = R() + "\\ffmpeg report.txt";
  EXPECT_NEAR(DurationBy(ffmpeg, heard, report), seconds, 0.1 * seconds) << zttest::GetFile(report);
}

}  // namespace
