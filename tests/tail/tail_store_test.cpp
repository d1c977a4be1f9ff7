// The tail store on a real profile file in a fresh data directory.
#include <gtest/gtest.h>

#include <string>

#include "support/held_file.h"
#include "support/temp_directory.h"
#include "tail/tail_slots.h"
#include "tail/tail_store.h"

namespace {

class TailStore : public ::testing::Test {
 protected:
  void SetUp() override { zt::DataDirectory = dir_.Path() + "/"; }
  void TearDown() override { zt::DataDirectory.reset(); }
  std::string TailFile() const { return dir_.File("尾巴内容.ini"); }
  zttest::TempDirectory dir_;
  zt::SeenTail seen_;  // as the window keeps it, read or written last
};

TEST_F(TailStore, SavesTheTwoLineFileAndLoadsItBack) {
  zt::SaveTail("谢谢\r\n再见");
  EXPECT_EQ(zttest::GetFile(TailFile()), "[配置]\r\n内容=谢谢\\n再见\r\n");
  EXPECT_EQ(zt::LoadTail(), "谢谢\r\n再见");
}

TEST_F(TailStore, AnEmptyTailKeepsTheKeyWithAnEmptyValue) {
  zt::SaveTail("尾");
  // The second save goes over a value already there, so an empty text has to replace 尾 and not
  // leave it standing.
  zt::SaveTail("");
  EXPECT_EQ(zttest::GetFile(TailFile()), "[配置]\r\n内容=\r\n");
  EXPECT_EQ(zt::LoadTail(), "");
}

TEST_F(TailStore, OtherSectionsAndKeysOfTheFileStay) {
  // The key sits after another section and before another key, so a save that rewrote the whole
  // file or section would show.
  ASSERT_TRUE(zttest::PutFile(TailFile(), "[别的]\r\n键=值\r\n[配置]\r\n内容=旧\r\n其他=1\r\n"));
  zt::SaveTail("新\r\n行");
  EXPECT_EQ(zttest::GetFile(TailFile()), "[别的]\r\n键=值\r\n[配置]\r\n内容=新\\n行\r\n其他=1\r\n");
}

TEST_F(TailStore, LoneLineBreaksNoLongerCutTheTail) {
  // Load does not return the saved bytes here: the LF and the CR both come back as CR LF.
  zt::SaveTail("一\n二\r三");
  EXPECT_EQ(zttest::GetFile(TailFile()), "[配置]\r\n内容=一\\n二\\n三\r\n");
  EXPECT_EQ(zt::LoadTail(), "一\r\n二\r\n三");
}

TEST_F(TailStore, NoFileLoadsEmpty) { EXPECT_EQ(zt::LoadTail(), ""); }

TEST_F(TailStore, ASaveIntoAMissingDirectoryIsLostQuietly) {
  // This replaces the path from SetUp; TearDown resets it all the same.
  zt::DataDirectory = dir_.File("missing") + "/";
  zt::SaveTail("尾");
  EXPECT_FALSE(zttest::PathExists(dir_.File("missing")));
  EXPECT_EQ(zt::LoadTail(), "");
}

// Wine's rename replaces a read-only file; the checked save must not.
TEST_F(TailStore, TheCheckedSaveLeavesAReadOnlyFileAsItIs) {
  ASSERT_TRUE(zttest::PutFile(TailFile(), "[配置]\r\n内容=旧尾巴\r\n"));
  ASSERT_TRUE(zt::LoadWholeTail(seen_));
  ASSERT_TRUE(SetFileAttributesA(TailFile().c_str(), FILE_ATTRIBUTE_READONLY));
  const DWORD attributes = GetFileAttributesA(TailFile().c_str());
  EXPECT_EQ(zt::SaveTailIntact("旧尾巴X", seen_), zt::TailSave::ReadOnly);
  EXPECT_EQ(zttest::GetFile(TailFile()), "[配置]\r\n内容=旧尾巴\r\n");
  EXPECT_EQ(GetFileAttributesA(TailFile().c_str()), attributes);
  EXPECT_FALSE(zttest::PathExists(TailFile() + ".saving"));

  ASSERT_TRUE(SetFileAttributesA(TailFile().c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(zt::SaveTailIntact("新", seen_), zt::TailSave::Kept);
  EXPECT_EQ(zt::LoadTail(), "新");
}

// A reader that lets others write keeps the file from being replaced, not
// from being written: what is typed meanwhile is kept all the same.
TEST_F(TailStore, ACheckedSaveGoesThroughAReaderThatLetsOthersWrite) {
  const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  for (DWORD share : {DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE), kShareAll}) {
    SCOPED_TRACE(share);
    ASSERT_TRUE(zttest::PutFile(TailFile(), "[配置]\r\n内容=旧\r\n"));
    ASSERT_TRUE(zt::LoadWholeTail(seen_));
    zttest::HeldFile held(TailFile(), share);
    ASSERT_TRUE(held.Held());
    EXPECT_EQ(zt::SaveTailIntact("第一行\r\n第二行", seen_), zt::TailSave::Kept);
    EXPECT_EQ(zt::LoadTail(), "第一行\r\n第二行");
    EXPECT_EQ(zttest::GetFile(TailFile()), "[配置]\r\n内容=第一行\\n第二行\r\n");
    EXPECT_FALSE(zttest::PathExists(TailFile() + ".saving"));
  }
}

// The window tells the user why a change was not kept, so the checked save
// names the cause; the file stays as it was in each case.
TEST_F(TailStore, ACheckedSaveThatIsNotKeptSaysWhy) {
  const std::string before = "[配置]\r\n内容=旧\r\n";
  for (DWORD share : {DWORD(0), DWORD(FILE_SHARE_READ)}) {
    SCOPED_TRACE(share);
    ASSERT_TRUE(zttest::PutFile(TailFile(), before));
    ASSERT_TRUE(zt::LoadWholeTail(seen_));
    {
      zttest::HeldFile held(TailFile(), share);
      ASSERT_TRUE(held.Held());
      EXPECT_EQ(zt::SaveTailIntact("新", seen_), zt::TailSave::Held);
    }
    EXPECT_EQ(zttest::GetFile(TailFile()), before);
  }

  // Something that is no file lies where the save writes its copy.
  ASSERT_TRUE(CreateDirectoryA((TailFile() + ".saving").c_str(), nullptr));
  EXPECT_EQ(zt::SaveTailIntact("新", seen_), zt::TailSave::NotWritten);
  EXPECT_EQ(zttest::GetFile(TailFile()), before);
  ASSERT_TRUE(DeleteFileA(TailFile().c_str()));
  EXPECT_EQ(zt::SaveTailIntact("新", seen_), zt::TailSave::NotWritten);
  EXPECT_FALSE(zttest::PathExists(TailFile()));

  zt::DataDirectory = dir_.File("missing") + "/";
  EXPECT_EQ(zt::SaveTailIntact("新", seen_), zt::TailSave::NoDirectory);
  EXPECT_EQ(zt::TailDirectory(), dir_.File("missing"));
  EXPECT_FALSE(zttest::PathExists(dir_.File("missing")));
}

// The profile read trims blanks and drops a pair of quotes around a value;
// each save writes such a tail so that it reads back whole.
TEST_F(TailStore, BlanksAndQuotesAtTheEndsOfATailAreKeptByEverySave) {
  const std::string kTails[] = {" two blanks before and after ",
                                "\"quoted\"",
                                "'single'",
                                "\ta tab first",
                                "end blank ",
                                "\"天道酬勤\"",
                                "行 \r\n "};
  for (const std::string& tail : kTails) {
    SCOPED_TRACE(tail);
    zt::SaveTail(tail);
    EXPECT_EQ(zt::LoadTail(), tail);
    zt::SaveTail("");
    ASSERT_TRUE(zt::LoadWholeTail(seen_));
    EXPECT_EQ(zt::SaveTailIntact(tail, seen_), zt::TailSave::Kept);
    EXPECT_EQ(zt::LoadTail(), tail);
    EXPECT_EQ(zt::LoadWholeTail(seen_), tail);
    zttest::HeldFile reader(TailFile(), FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(reader.Held());
    EXPECT_EQ(zt::SaveTailIntact(tail + "+", seen_), zt::TailSave::Kept) << "in place";
    EXPECT_EQ(zt::LoadTail(), tail + "+");
  }
  zt::SaveTail(" a ");
  EXPECT_EQ(zttest::GetFile(TailFile()), "[配置]\r\n内容=\" a \"\r\n");
}

// UTF-16 bytes (little-endian, with the mark) of a wide text.
std::string Utf16(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  for (const wchar_t c : text) bytes.append({char(c & 0xFF), char(c >> 8)});
  return bytes;
}

// A file saved by an editor in UTF-8 without a mark: the profile service
// reads it as GBK and finds no tail; saved, it must not gain a second
// section in GBK. Re-encoded in UTF-16 it keeps every character, one GBK
// lacks (U+1F600) among them.
TEST_F(TailStore, AFileInUtf8WithoutAMarkIsShownAndSavedWholeInUtf16) {
  const std::string utf8 =
      "[\xE5\x85\xB6\xE4\xBB\x96]\r\n\xE9\x94\xAE=\xF0\x9F\x98\x80\r\n"  // [其他] 键=😀
      "[\xE9\x85\x8D\xE7\xBD\xAE]\r\n\xE5\x86\x85\xE5\xAE\xB9=\xE6\x97\xA7\r\n";  // [配置] 内容=旧
  ASSERT_TRUE(zttest::PutFile(TailFile(), utf8));
  EXPECT_EQ(zt::LoadTail(), "") << "the profile read cannot read it";
  EXPECT_EQ(zt::LoadWholeTail(seen_), "旧");
  EXPECT_EQ(zttest::GetFile(TailFile()),
            Utf16(L"[其他]\r\n键=\U0001F600\r\n[配置]\r\n内容=旧\r\n"));
  EXPECT_EQ(zt::LoadTail(), "旧");
  zt::CreateTailKeyIfMissing(seen_);
  EXPECT_EQ(zt::SaveTailIntact("新 ", seen_), zt::TailSave::Kept);
  EXPECT_EQ(zttest::GetFile(TailFile()),
            Utf16(L"[其他]\r\n键=\U0001F600\r\n[配置]\r\n内容=\"新 \"\r\n"));
  EXPECT_EQ(zt::LoadTail(), "新 ");

  // A UTF-8 file put there while the window is open is another program's
  // change: not saved over, but read, re-encoded, as the window does then.
  ASSERT_TRUE(zttest::PutFile(TailFile(), utf8));
  EXPECT_EQ(zt::SaveTailIntact("再", seen_), zt::TailSave::Changed);
  EXPECT_EQ(zttest::GetFile(TailFile()), utf8);
  EXPECT_EQ(zt::LoadWholeTail(seen_), "旧");
  EXPECT_EQ(zt::SaveTailIntact("再", seen_), zt::TailSave::Kept);
  EXPECT_EQ(zttest::GetFile(TailFile()),
            Utf16(L"[其他]\r\n键=\U0001F600\r\n[配置]\r\n内容=再\r\n"));

  // With a mark the profile service reads and writes the file as it is.
  const std::string marked = "\xEF\xBB\xBF" + utf8;
  ASSERT_TRUE(zttest::PutFile(TailFile(), marked));
  EXPECT_EQ(zt::LoadWholeTail(seen_), "旧");
  EXPECT_EQ(zt::SaveTailIntact("新", seen_), zt::TailSave::Kept);
  EXPECT_EQ(zttest::GetFile(TailFile()),
            "\xEF\xBB\xBF[\xE5\x85\xB6\xE4\xBB\x96]\r\n\xE9\x94\xAE=\xF0\x9F\x98\x80\r\n"
            "[\xE9\x85\x8D\xE7\xBD\xAE]\r\n\xE5\x86\x85\xE5\xAE\xB9=\xE6\x96\xB0\r\n");
  EXPECT_EQ(zt::LoadTail(), "新");
}

TEST_F(TailStore, ADirectoryEndingInASeparatorStillWorks) {
  // The path now ends in two separators, a backslash and a slash.
  zt::DataDirectory = dir_.Path() + "\\/";
  zt::SaveTail("尾");
  EXPECT_EQ(zttest::GetFile(TailFile()), "[配置]\r\n内容=尾\r\n");
  EXPECT_EQ(zt::LoadTail(), "尾");
}

// A save replaces only what the window last read or wrote: not what another
// program wrote since, nor a file that appeared after the window found none.
// A file that went away held nothing to lose.
TEST_F(TailStore, ACheckedSaveLeavesAFileChangedSinceTheWindowSawIt) {
  struct Change {
    const char* what;
    const char* seen;  // what the window read
    const char* now;   // what the file holds at the save; null: no file
    zt::TailSave saved;
  };
  const Change changes[] = {
      {"edited", "旧", "[配置]\r\n内容=别处改的\r\n", zt::TailSave::Changed},
      {"appeared", "", "[配置]\r\n内容=新来的\r\n", zt::TailSave::Changed},
      {"its key removed", "旧", "[别的]\r\n键=值\r\n", zt::TailSave::Changed},
      {"as it was", "旧", "[配置]\r\n内容=旧\r\n", zt::TailSave::Kept},
      {"gone", "旧", nullptr, zt::TailSave::Kept},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    DeleteFileA(TailFile().c_str());
    if (c.now) {
      ASSERT_TRUE(zttest::PutFile(TailFile(), c.now));
    }
    const std::string before = zttest::GetFile(TailFile());
    seen_.value = c.seen;
    EXPECT_EQ(zt::SaveTailIntact("框里的", seen_), c.saved);
    if (c.saved == zt::TailSave::Changed) {
      EXPECT_EQ(zttest::GetFile(TailFile()), before);
      EXPECT_EQ(seen_.value, c.seen);
    } else {
      EXPECT_EQ(zt::LoadTail(), "框里的");
      EXPECT_EQ(seen_.value, "框里的") << "what was written is what is seen now";
    }
  }
}

// Saved, then saved again: what a save wrote is what the next one expects,
// also where the read drops blanks around the value.
TEST_F(TailStore, EachCheckedSaveExpectsWhatTheLastOneWrote) {
  for (const char* tail : {"一", "一 ", " 一 二", "\"一\"", "一\r\n二"}) {
    SCOPED_TRACE(tail);
    EXPECT_EQ(zt::SaveTailIntact(tail, seen_), zt::TailSave::Kept);
  }
}

// The key of a first use is written only where the file still holds what
// was read: no key, an empty value.
TEST_F(TailStore, TheKeyOfAFirstUseIsWrittenOnlyIntoWhatWasRead) {
  ASSERT_TRUE(zt::LoadWholeTail(seen_));
  zt::CreateTailKeyIfMissing(seen_);
  EXPECT_EQ(zttest::GetFile(TailFile()), "[配置]\r\n内容=\r\n");

  ASSERT_TRUE(zttest::PutFile(TailFile(), "[配置]\r\n内容=旧\r\n"));
  ASSERT_TRUE(zt::LoadWholeTail(seen_));
  ASSERT_TRUE(zttest::PutFile(TailFile(), "[别的]\r\n键=值\r\n"));
  zt::CreateTailKeyIfMissing(seen_);
  EXPECT_EQ(zttest::GetFile(TailFile()), "[别的]\r\n键=值\r\n") << "changed since it was read";
}

// What the profile service keeps of a long tail, measured: the tail cut
// there is kept whole, a character more is not.
TEST_F(TailStore, TheMeasuredLengthIsWhatTheServiceKeeps) {
  std::string tail;
  while (tail.size() < 80000) tail += "落款w";
  ASSERT_EQ(zt::SaveTailIntact(tail, seen_), zt::TailSave::TooLong);
  const std::size_t kept = zt::MeasureKeptBytes(tail);
  ASSERT_GT(kept, 0u);
  ASSERT_LT(kept, tail.size());
  EXPECT_EQ(zt::SaveTailIntact(tail.substr(0, kept), seen_), zt::TailSave::Kept);
  const std::size_t next = kept + (static_cast<unsigned char>(tail[kept]) < 0x80 ? 1 : 2);
  EXPECT_EQ(zt::SaveTailIntact(tail.substr(0, next), seen_), zt::TailSave::TooLong);
  EXPECT_FALSE(zttest::PathExists(TailFile() + ".measuring"));
}

}  // namespace
