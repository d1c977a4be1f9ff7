// The platform-free parts of the voice transcoders and of the restart: the
// temporary file names, the command lines, the AMR test, the script text.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "zt/hostapi/local/restart_script.h"
#include "zt/hostapi/local/voice_plan.h"

namespace {

struct NameCase {
  const char* path;
  const char* name;
};

TEST(VoiceFileName, KeepsOnlyAPlainFileName) {
  const NameCase cases[] = {
      {"D:\\a\\voice.silk", "voice.silk"},
      {"voice.silk", "voice.silk"},
      {"D:/a/b/voice.silk", "voice.silk"},
      {"D:\\a/..\\..\\..\\..\\windows\\x.silk", "x.silk"},
      {"..\\..\\x.silk", "x.silk"},
      {"..", ".."},
      {"C:voice.silk", "voice.silk"},
      {"D:\\a\\b.silk:stream", "stream"},
      {"D:\\a\\", ""},
      {"D:\\a\\v*o?i<c>e|.silk", "v_o_i_c_e_.silk"},
      {"D:\\a\\v\x01.silk", "v_.silk"},
      // The trail byte 0x5C of a double-byte character is no backslash.
      {"D:\\a\\\x81\x5C.silk", "\x81\x5C.silk"},
      {"D:\\语音\\语音.silk", "语音.silk"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(zt::VoiceFileName(c.path), c.name) << c.path;
}

TEST(VoiceBase, CutsTheFileNamesLastExtensionAndKeepsNoDotOrTilde) {
  EXPECT_EQ(zt::VoiceBase("C:\\host", 1041, "voice.silk"),
            "C:\\host\\main\\data\\voice\\1041voice");
  // Another call's x.silk writes 1041x.pcm and 1041x.mp3: no base of this
  // call may be one of them.
  EXPECT_EQ(zt::VoiceBase("C:\\host", 1041, "x.pcm.silk"),
            "C:\\host\\main\\data\\voice\\1041x_pcm");
  EXPECT_EQ(zt::VoiceBase("C:\\host", 1041, "a.b.silk"), "C:\\host\\main\\data\\voice\\1041a_b");
  EXPECT_EQ(zt::VoiceBase("C:\\host", 1041, "VOICE~1.silk"),
            "C:\\host\\main\\data\\voice\\1041VOICE_1");
  // 0x7E as a trail byte is no tilde.
  EXPECT_EQ(zt::VoiceBase("C:\\host", 1041, "\x81\x7E.silk"),
            "C:\\host\\main\\data\\voice\\1041\x81\x7E");
  // Without a dot in the name the dot of the directory stays.
  EXPECT_EQ(zt::VoiceBase("C:\\host.v2", 999999, "voice"),
            "C:\\host.v2\\main\\data\\voice\\999999voice");
  EXPECT_EQ(zt::VoiceBase("C:\\host", 1000, ".silk"), "C:\\host\\main\\data\\voice\\1000");
  EXPECT_EQ(zt::VoiceBase("C:\\host", 1000, ".."), "C:\\host\\main\\data\\voice\\1000_");
  EXPECT_EQ(zt::VoiceBase("C:\\host", 1000, ""), "C:\\host\\main\\data\\voice\\1000");
}

TEST(VoiceCommand, QuotesTheToolsFullPathAndFillsInTheArgumentsOnce) {
  const zt::VoiceStep step = zt::SilkDecoding().steps[0];
  EXPECT_EQ(zt::VoiceCommand("C:\\Program Files\\host", step, "D:\\{B}.silk", "C:\\b"),
            "\"C:\\Program Files\\host\\main\\corn\\silk_v3_decoder.exe\" \"D:\\{B}.silk\" "
            "\"C:\\b.pcm\"");
}

TEST(UsableVoicePath, RefusesQuotesWildcardsAndBrokenGbk) {
  const std::pair<const char*, bool> cases[] = {
      {"C:\\a b\\语音.silk", true},
      {"C:\\a\\\x81\x5C.silk", true},  // a trail byte 0x5C
      {"", true},
      {"C:\\a.silk\" -y \"C:\\b.mp3", false},
      {"\"", false},
      {"C:\\a\\*.silk", false},
      {"C:\\a\\voice.sil?", false},
      {"C:\\a\\voice.sil>", false},
      {"C:\\a\\voice.sil<", false},
      {"C:\\a\\tail.silk\xB6", false},      // a lead byte standing last
      {"C:\\a\\tail\xB6\".silk", false},    // a lead byte before a quote
      {"C:\\a\\tail\xB6\x01.silk", false},  // or before a control character
      {"C:\\a\\\xFF.silk", false},          // undefined in code page 936
  };
  for (const auto& [path, usable] : cases) EXPECT_EQ(zt::UsableVoicePath(path), usable) << path;
}

TEST(IsAmrFile, LooksAtTheFirstFiveBytes) {
  auto bytes = [](const std::string& s) { return zt::Bytes(s.begin(), s.end()); };
  EXPECT_TRUE(zt::IsAmrFile(bytes("#!AMR")));
  EXPECT_TRUE(zt::IsAmrFile(bytes("#!AMR-WB\n")));
  EXPECT_FALSE(zt::IsAmrFile(bytes("#!AM")));
  EXPECT_FALSE(zt::IsAmrFile(bytes("")));
  EXPECT_FALSE(zt::IsAmrFile(bytes("#!amr\n")));
  EXPECT_FALSE(zt::IsAmrFile(bytes(std::string("\0#!AMR", 6))));
}

TEST(RestartScript, FillsInTheShortPathAndTheDelay) {
  const std::string kScript = zt::kRestartScriptName;
  const std::string expected2 =
      "@echo off \r\n@ping 127.0.0.1 -n 2 >nul\r\nstart \"\" \"C:\\PROGRA~1\\HOST.EXE\"\r\ndel " +
      kScript;
  EXPECT_EQ(zt::RestartScript("C:\\PROGRA~1\\HOST.EXE"), expected2);
  EXPECT_EQ(zt::RestartScript("C:\\PROGRA~1\\HOST.EXE", 0), expected2);
  EXPECT_EQ(zt::RestartScript("C:\\PROGRA~1\\HOST.EXE", -4), expected2);
  EXPECT_EQ(zt::RestartScript("C:\\x", 15),
            "@echo off \r\n@ping 127.0.0.1 -n 15 >nul\r\nstart \"\" \"C:\\x\"\r\ndel " + kScript);
  // A path holding the placeholders' characters takes neither's place.
  EXPECT_EQ(
      zt::RestartScript("秒数<文件名>"),
      "@echo off \r\n@ping 127.0.0.1 -n 2 >nul\r\nstart \"\" \"秒数<文件名>\"\r\ndel " + kScript);
  // cmd would expand %OS% in the script's line; %% stands for a plain %.
  EXPECT_EQ(
      zt::RestartScript("C:\\A%OS%~1\\%语%.EXE"),
      "@echo off \r\n@ping 127.0.0.1 -n 2 >nul\r\nstart \"\" \"C:\\A%%OS%%~1\\%%语%%.EXE\"\r\n"
      "del " +
          kScript);
  EXPECT_EQ(zt::RestartScript(""),
            "@echo off \r\n@ping 127.0.0.1 -n 2 >nul\r\nstart \"\" \"\"\r\ndel " + kScript);
}

}  // namespace
