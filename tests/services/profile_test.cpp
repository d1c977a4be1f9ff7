// Profile reads and writes on real files: the name rules of our own and the
// platform's rules for values, sections and keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "heap_usage.h"
#include "support/temp_directory.h"
#include "zt/services/profile.h"

namespace {

// Checks reading and writing ini files through ReadProfile and WriteProfile. The read rules stand
// in a table: for each ReadCase one loop writes the content to a file, reads one key and compares
// the result. The prefix is kept apart from the file name because the directory is known only at
// run time. The write tests compare the file's raw bytes or read the keys back.
struct ReadCase {
  const char* what;
  std::string content;  // the file as written by hand
  std::string filePrefix;
  std::string section;
  std::string key;
  std::optional<std::string> defaultValue;
  std::string expected;
};

const std::string kPlain = "[s]\r\nk=v\r\n";

// A blank section or empty key gives an empty result even with the default "d", while a
// well-formed name that is not found gives "d". Around a value the outer blanks go first, then one
// matching pair of quotes, so blanks inside the quotes survive. The long case stores 10300 bytes
// and gets the first 10239 back.
const ReadCase kReads[] = {
    {"plain value", kPlain, "", "s", "k", std::nullopt, "v"},
    {"blanks and double quotes around the value", "[s]\r\nk =  \"  v w  \"  \r\n", "", "s", "k",
     std::nullopt, "  v w  "},
    {"single quotes around the value", "[s]\r\nk='v'\r\n", "", "s", "k", std::nullopt, "v"},
    {"a quote on one side only stays", "[s]\r\nk=\"v\r\n", "", "s", "k", std::nullopt, "\"v"},
    {"names match regardless of ASCII case", "[Sec]\r\nKey=v\r\n", "", "sEC", "kEY", std::nullopt,
     "v"},
    {"GBK names and value", "[配置]\r\n内容=谢谢\r\n", "", "配置", "内容", std::nullopt, "谢谢"},
    {"missing key gives the default", kPlain, "", "s", "other", "d", "d"},
    {"missing key without default", kPlain, "", "s", "other", std::nullopt, ""},
    {"an empty default counts as none", kPlain, "", "s", "other", "", ""},
    {"missing section gives the default", kPlain, "", "t", "k", "d", "d"},
    {"an empty value is a value", "[s]\r\nk=\r\n", "", "s", "k", "d", ""},
    {"leading bytes 0x01 to 0x20 of the names are skipped", kPlain, " \t\x01", "\x20\x1f s", "\t k",
     std::nullopt, "v"},
    {"blank section: the file is not read, not even for the default", kPlain, "", " \t", "k", "d",
     ""},
    {"empty key: the file is not read", kPlain, "", "s", "", "d", ""},
    {"long values are cut to 10239 bytes", "[s]\r\nk=" + std::string(10300, 'x') + "\r\n", "", "s",
     "k", std::nullopt, std::string(10239, 'x')},
};

TEST(ProfileRead, FollowsTheNameRulesAndThePlatformsValueRules) {
  zttest::TempDirectory dir;
  int n = 0;
  for (const ReadCase& c : kReads) {
    // A new file name for each case keeps an earlier case's content out of the result.
    const std::string file = dir.File("case" + std::to_string(++n) + ".ini");
    ASSERT_TRUE(zttest::PutFile(file, c.content));
    EXPECT_EQ(zt::ReadProfile(c.filePrefix + file, c.section, c.key, c.defaultValue), c.expected)
        << c.what;
  }
}

TEST(ProfileRead, BlankFileNameReadsNothingAndMissingFileGivesTheDefault) {
  zttest::TempDirectory dir;
  // Two blanks leave no file name, so even the default is withheld; a proper name without a file
  // behind it gives the default.
  EXPECT_EQ(zt::ReadProfile("  ", "s", "k", std::string("d")), "");
  EXPECT_EQ(zt::ReadProfile(dir.File("none.ini"), "s", "k", std::string("d")), "d");
}

struct ReadsAsCase {
  const char* what;
  std::string stored;  // the value as the file holds it
  std::string value;
  bool same;
};

const std::string kLong(30000, 'x');

const ReadsAsCase kReadsAs[] = {
    {"the same value", "谢谢", "谢谢", true},
    {"the empty value", "", "", true},
    {"a value beyond the ordinary read's limit", kLong, kLong, true},
    {"one byte more stored", "abcd", "abc", false},
    {"a double-byte character more stored", "abc谢", "abc", false},
    {"one byte less stored", "ab", "abc", false},
    {"a byte changed", "abd", "abc", false},
    {"nothing stored", "", "v", false},
    {"a long value one byte longer", kLong + "x", kLong, false},
    {"a long value cut where the ordinary read stops", kLong.substr(0, 10239), kLong, false},
};

TEST(ProfileReadsAs, HoldsOnlyForTheWholeValue) {
  zttest::TempDirectory dir;
  int n = 0;
  for (const ReadsAsCase& c : kReadsAs) {
    const std::string file = dir.File("case" + std::to_string(++n) + ".ini");
    ASSERT_TRUE(zttest::PutFile(file, "[s]\r\nk=" + c.stored + "\r\n"));
    EXPECT_EQ(zt::ProfileReadsAs(file, "s", "k", c.value), c.same) << c.what;
  }
}

// Wine keeps a copy of each profile file it read or wrote lately; a draft
// that is then renamed away would keep its copy for the life of the process.
TEST(ProfileForget, DropsTheServicesCopyAndLeavesTheFileAsItWas) {
  zttest::TempDirectory dir;
  const std::string file = dir.File("f.ini");
  ASSERT_TRUE(zttest::PutFile(file, "[s]\r\nk=" + kLong + "\r\n"));
  const std::string bytes = zttest::GetFile(file);
  const long long before = static_cast<long long>(loadtest::BusyHeapBytes());
  ASSERT_TRUE(zt::ProfileReadsAs(file, "s", "k", kLong));
  zt::ForgetProfile(file);
  EXPECT_LT(static_cast<long long>(loadtest::BusyHeapBytes()) - before, 4096)
      << "the service still holds a copy of the " << kLong.size() << "-byte value";
  EXPECT_EQ(zttest::GetFile(file), bytes);
}

TEST(ProfileWrite, CreatesFileAndSectionAndReplacesTheKeyWhereItStands) {
  zttest::TempDirectory dir;
  const std::string file = dir.File("w.ini");
  ASSERT_TRUE(zt::WriteProfile(file, "配置", std::string("内容"), std::string("谢谢")));
  EXPECT_EQ(zttest::GetFile(file), "[配置]\r\n内容=谢谢\r\n");

  // PutFile replaces the whole file, so nothing of the first write is left in the comparison
  // below.
  ASSERT_TRUE(zttest::PutFile(file, "[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n"));
  EXPECT_TRUE(zt::WriteProfile(file, "a", std::string("x"), std::string("9")));
  // An empty value is stored as "new=" and does not delete the key. The new key goes to the end of
  // section a, ahead of [b], while the unknown section c is added at the end of the file.
  EXPECT_TRUE(zt::WriteProfile(file, "a", std::string("new"), std::string("")));
  EXPECT_TRUE(zt::WriteProfile(file, "c", std::string("k"), std::string("v")));
  EXPECT_EQ(zttest::GetFile(file), "[a]\r\nx=9\r\ny=2\r\nnew=\r\n[b]\r\nz=3\r\n[c]\r\nk=v\r\n");
}

TEST(ProfileWrite, MissingValueDeletesTheKeyAndMissingKeyTheSection) {
  zttest::TempDirectory dir;
  const std::string file = dir.File("d.ini");
  ASSERT_TRUE(zttest::PutFile(file, "[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n"));
  EXPECT_TRUE(zt::WriteProfile(file, "a", std::string("x"), std::nullopt));
  // Without a key the whole section goes, and z with it.
  EXPECT_TRUE(zt::WriteProfile(file, "b", std::nullopt, std::nullopt));
  // The default tells a deleted key from an emptied one: a key left with an empty value would read
  // as "", not "gone".
  EXPECT_EQ(zt::ReadProfile(file, "a", "x", std::string("gone")), "gone");
  EXPECT_EQ(zt::ReadProfile(file, "a", "y"), "2");
  EXPECT_EQ(zt::ReadProfile(file, "b", "z", std::string("gone")), "gone");
}

// The value rules are a model of the platform's read: a value written raw
// reads as the model says, and written by the rule it reads back exactly.
TEST(ProfileWrite, AValueWrittenByTheRuleReadsBackExactly) {
  zttest::TempDirectory dir;
  const std::string file = dir.File("v.ini");
  for (const std::string value :
       {" a b ", "\"q\"", "'single'", "\tfirst", "end blank ", "\"天道酬勤\"", "'x", "\"", "a\v",
        "\x1a"
        "a",
        "\f", "  ", "plain", "a\x01"}) {
    SCOPED_TRACE(value);
    ASSERT_TRUE(zt::WriteProfile(file, "s", std::string("k"), value));
    EXPECT_EQ(zt::ReadWholeProfile(file, "s", "k"), zt::ProfileValueAsRead(value));
    ASSERT_TRUE(zt::WriteProfile(file, "s", std::string("k"), zt::ProfileValueToWrite(value)));
    EXPECT_EQ(zt::ReadWholeProfile(file, "s", "k"), value);
  }
}

TEST(ProfileWrite, IntoAMissingDirectoryFailsAndCreatesNothing) {
  zttest::TempDirectory dir;
  const std::string missing = dir.File("missing");
  // The platform creates a missing file but not a missing directory, so the write has to report
  // failure.
  EXPECT_FALSE(zt::WriteProfile(missing + "\\w.ini", "s", std::string("k"), std::string("v")));
  EXPECT_FALSE(zttest::PathExists(missing));
  // With neither file nor default the read gives an empty string.
  EXPECT_EQ(zt::ReadProfile(missing + "\\w.ini", "s", "k"), "");
}

// Past 32,767 UTF-16 units the service's own conversion overflows: under
// Wine the write of such a value faulted inside the service, so none is
// handed to it and the file stays as it was.
TEST(ProfileWrite, AValueTooLongForTheServiceIsNotWrittenAtAll) {
  zttest::TempDirectory dir;
  const std::string file = dir.File("w.ini");
  ASSERT_TRUE(zt::WriteProfile(file, "s", std::string("k"), std::string("v")));
  std::string faulted;  // the length that faulted: Chinese and digits, 44,149 bytes
  while (faulted.size() < 44149) faulted += "落款助手\\nw" + std::to_string(faulted.size());
  faulted.resize(44149);
  const std::string units(zt::kProfileValueUnits, 'a');
  const std::string chinese(2 * (zt::kProfileValueUnits + 1), '\xC2');  // 落 in halves
  for (const std::string& tooLong : {units + "a", chinese, faulted}) {
    EXPECT_FALSE(zt::ProfileTakes(tooLong));
    EXPECT_FALSE(zt::WriteProfile(file, "s", std::string("k"), tooLong));
    EXPECT_EQ(zt::ReadWholeProfile(file, "s", "k"), "v");
  }
  EXPECT_TRUE(zt::ProfileTakes(units));
}

}  // namespace
