// The outgoing-message hook end to end: the real DLL, registered with our
// host, enabled (so it asks the host for its data directory), then messages
// through _OnPluginMessage. Results are compared byte for byte.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "support/temp_directory.h"
#include "tail/tail_slots.h"
#include "tail/tail_store.h"
#include "zt/testhost/enabled_plugin.h"

namespace {

using Result = std::optional<std::string>;  // nullopt: the hook returned null

class Hook : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin_.Plugin().Loaded()) << plugin_.Plugin().LoadError();
    ASSERT_TRUE(plugin_.Registered());
    ASSERT_EQ(plugin_.FirstStart(), 0);
  }

  // Moves the plug-in to a fresh data directory of its own and returns it.
  std::string NewDataDirectory(const std::string& name) {
    const std::string d = dir_.File(name);
    EXPECT_TRUE(CreateDirectoryA(d.c_str(), nullptr));
    plugin_.SetDataDirectory(d);
    EXPECT_EQ(plugin_.Plugin().AppStart(), 0);
    return d;
  }

  // Writes the tail with our own copy of the store, into the plug-in's file.
  void SaveTail(const std::string& tail) {
    zt::DataDirectory = plugin_.DataDirectory() + "/";
    zt::SaveTail(tail);
    zt::DataDirectory.reset();
  }

  Result Send(const char* body, const char* t1 = nullptr, const char* t2 = nullptr,
              const char* t3 = nullptr) {
    const char* r = plugin_.Deliver(body, t1, t2, t3);
    if (r && r == body) ADD_FAILURE() << "the host's own text came back";
    return r ? Result(r) : std::nullopt;
  }

  zttest::TempDirectory dir_;
  zt::testkit::EnabledPlugin plugin_{dir_.Path(), "key"};
};

struct TailCase {
  const char* what;
  std::string given;     // the file "尾巴内容.ini" by hand, or the tail saved through the store
  std::string expected;  // what the body 你好 becomes
};

const TailCase kHandWritten[] = {
    {"the two-line file", "[配置]\r\n内容=谢谢\\n再见\r\n", "你好\r\n谢谢\r\n再见"},
    {"an empty value", "[配置]\r\n内容=\r\n", "你好"},
    {"a missing key", "[配置]\r\n其他=尾\r\n", "你好"},
    {"a missing section", "[别的]\r\n内容=尾\r\n", "你好"},
    {"blanks around the value", "[配置]\r\n内容 =   尾 巴   \r\n", "你好\r\n尾 巴"},
    {"quotes and blanks around the value", "[配置]\r\n内容=  \" 尾 \"  \r\n", "你好\r\n 尾 "},
    {"the trail byte 0x5C before n", "[配置]\r\n内容=\xB6\x5Cn\r\n", "你好\r\n\xB6\x5Cn"},
    {"two backslashes and n", "[配置]\r\n内容=a\\\\nb\r\n", "你好\r\na\\\r\nb"},
    {"a value over 10239 bytes", "[配置]\r\n内容=" + std::string(12000, 'w') + "\r\n",
     "你好\r\n" + std::string(10239, 'w')},
    {"a file broken by an old lone line break", "[配置]\r\n内容=前\n后\r\n", "你好\r\n前"},
};

TEST_F(Hook, AppendsWhatHandWrittenFilesHold) {
  int n = 0;
  for (const TailCase& c : kHandWritten) {
    const std::string d = NewDataDirectory("case" + std::to_string(++n));
    ASSERT_TRUE(zttest::PutFile(d + "\\尾巴内容.ini", c.given));
    EXPECT_EQ(Send("你好"), Result(c.expected)) << c.what;
  }
}

const TailCase kSaved[] = {
    {"one character", "尾", "你好\r\n尾"},
    {"two lines", "第一行\r\n第二行", "你好\r\n第一行\r\n第二行"},
    {"empty", "", "你好"},
    {"lone LF", "上\n下", "你好\r\n上\r\n下"},
    {"lone CR", "上\r下", "你好\r\n上\r\n下"},
    {"empty lines only", "\r\n\r\n", "你好\r\n\r\n\r\n"},
    {"blanks at the ends", "  尾  ", "你好\r\n  尾  "},
    {"a tab first, a blank last", "\t尾 ", "你好\r\n\t尾 "},
    {"double quotes around", "\"天道酬勤\"", "你好\r\n\"天道酬勤\""},
    {"single quotes around", "'single'", "你好\r\n'single'"},
    {"blanks before a line break at the end", "尾 \r\n ", "你好\r\n尾 \r\n "},
    {"a typed backslash n turns into a line break", "a\\nb", "你好\r\na\r\nb"},
};

TEST_F(Hook, AppendsWhatTheStoreSaved) {
  int n = 0;
  for (const TailCase& c : kSaved) {
    NewDataDirectory("saved" + std::to_string(++n));
    SaveTail(c.given);
    EXPECT_EQ(Send("你好"), Result(c.expected)) << c.what;
  }
}

TEST_F(Hook, WithoutATailTheBodyPassesUnchanged) {
  EXPECT_EQ(Send("你好"), Result("你好"));
  EXPECT_EQ(Send(""), Result(""));
  EXPECT_EQ(Send(nullptr), std::nullopt);
}

TEST_F(Hook, WithATailNullAndEmptyBodiesGetTheTailAfterALineBreak) {
  SaveTail("尾");
  EXPECT_EQ(Send(nullptr), Result("\r\n尾"));
  EXPECT_EQ(Send(""), Result("\r\n尾"));
  EXPECT_EQ(Send("你好\r\n尾"), Result("你好\r\n尾\r\n尾"));
}

// The result's block holds body, CR LF and tail and no more: a buffer grown by
// appends would be about twice the body, which for a huge body is the
// allocation that fails. Both sides share the C runtime's heap.
TEST_F(Hook, TheResultIsAllocatedAtItsExactLength) {
  SaveTail("尾巴");
  const std::string body(1 << 20, 'b');
  const char* r = plugin_.Deliver(body.c_str());
  ASSERT_NE(r, nullptr);
  const std::size_t length = body.size() + 2 + 4;
  ASSERT_EQ(std::strlen(r), length);
  EXPECT_LE(_msize(const_cast<char*>(r)), length + 16);
}

TEST_F(Hook, TheFirstThreeTextsDoNotMatter) {
  SaveTail("尾");
  EXPECT_EQ(Send("体", "1", "", "三"), Result("体\r\n尾"));
  EXPECT_EQ(Send("体", nullptr, "\\n", nullptr), Result("体\r\n尾"));
}

TEST_F(Hook, EveryMessageReadsTheFileAgain) {
  SaveTail("一");
  EXPECT_EQ(Send("m"), Result("m\r\n一"));
  SaveTail("二");
  EXPECT_EQ(Send("m"), Result("m\r\n二"));
  SaveTail("");
  EXPECT_EQ(Send("m"), Result("m"));
}

TEST_F(Hook, AHostDirectoryEndingInASeparatorWorks) {
  const std::string d = NewDataDirectory("sep");
  plugin_.SetDataDirectory(d + "\\");
  ASSERT_EQ(plugin_.Plugin().AppStart(), 0);
  ASSERT_TRUE(zttest::PutFile(d + "\\尾巴内容.ini", "[配置]\r\n内容=尾\r\n"));
  EXPECT_EQ(Send("m"), Result("m\r\n尾"));
}

TEST_F(Hook, AfterAppEndAndAppUnloadTheHookStillAppends) {
  SaveTail("尾");
  EXPECT_EQ(plugin_.Plugin().AppEnd(), 0);
  EXPECT_EQ(Send("m"), Result("m\r\n尾"));
  EXPECT_EQ(plugin_.Plugin().AppUnload(), 0);
  EXPECT_EQ(Send("m"), Result("m\r\n尾"));
}

// Two host threads send at once. A result may be read only while no other
// call can release it, so each thread checks the results of calls during
// which no other call ran; the others just have to come back. The pauses
// give each thread stretches of such calls.
TEST_F(Hook, TwoThreadsAtOnceGetValidAnswersAndNothingBreaks) {
  SaveTail("尾");
  std::mutex book;
  int inFlight = 0;
  unsigned started = 0;
  auto sender = [&](const std::string& body, int& checked, int& wrong) {
    const std::string expected = body + "\r\n尾";
    zt::PluginMessage m;
    m.body = body.c_str();
    for (int i = 0; i < 1500; ++i) {
      bool alone;
      unsigned mine;
      {
        std::lock_guard<std::mutex> lock(book);
        alone = inFlight++ == 0;
        mine = ++started;
      }
      const char* r = plugin_.Plugin().OnPluginMessage(&m);
      const std::string copy = alone && r ? r : "";
      {
        std::lock_guard<std::mutex> lock(book);
        --inFlight;
        if (alone && started == mine) {
          ++checked;
          if (copy != expected) ++wrong;
        }
      }
      if (!r) ++wrong;
      if (i % 16 == 15) Sleep(2);
    }
  };
  int checkedA = 0, wrongA = 0, checkedB = 0, wrongB = 0;
  std::thread a(sender, std::string("甲"), std::ref(checkedA), std::ref(wrongA));
  std::thread b(sender, std::string(40, 'b'), std::ref(checkedB), std::ref(wrongB));
  a.join();
  b.join();
  EXPECT_EQ(wrongA, 0);
  EXPECT_EQ(wrongB, 0);
  EXPECT_GT(checkedA, 0);
  EXPECT_GT(checkedB, 0);
  EXPECT_EQ(Send("m"), Result("m\r\n尾"));
}

}  // namespace
