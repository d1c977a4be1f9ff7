#include "hostcore/registration_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace zt::hostcore {
namespace {

const std::vector<ExportInfo> kExports = {
    {"_AppEnd", 0x1000},       {"_AppStart", 0x2000},        {"_AppUnload", 0x3000},
    {"_ControlPanel", 0x4000}, {"_OnPluginMessage", 0x5000}, {"\xB3\xF5\xCA\xBC\xBB\xAF", 0x6000},
};

// Matches at position 0 only, so api1 and api2 are known and x is not.
bool Known(std::string_view name) { return name.rfind("api", 0) == 0; }

// A record the host accepts, member by member, so a case can change one.
class Record {
 public:
  Record() {
    // Addresses are decimal here and hex in kExports: 8192 is 0x2000, _AppStart, and 20480 is
    // 0x5000, _OnPluginMessage. A 0 is accepted without an export at that address.
    members_ = {
        {"sdkv", "\"5.1.7\""},
        {"appname", "\"名\""},
        {"author", "\"a\""},
        {"appv", "\"1.0\""},
        {"describe", "\"d\""},
        {"getticketaddres", "0"},
        {"getvefcodeaddres", "0"},
        {"useproaddres", "8192"},
        {"banproaddres", "4096"},
        {"unitproaddres", "12288"},
        {"setproaddres", "16384"},
        {"friendmsaddres", "0"},
        {"groupmsaddres", "0"},
        {"ChannelFunc", "0"},
        {"eventmsaddres", "0"},
        {"PmDealFunc", "20480"},
        {"data", "{\"needapilist\":{\"api1\":{\"desc\":\"why\"},\"api2\":{\"desc\":\"why\"}}}"},
    };
  }
  // Takes raw JSON, so a text must bring its own quotes. A key already there keeps its place in
  // the record, a new one goes to the end.
  Record& Set(const std::string& key, const std::string& json) {
    for (auto& m : members_) {
      if (m.first == key) {
        m.second = json;
        return *this;
      }
    }
    members_.emplace_back(key, json);
    return *this;
  }
  Record& Drop(const std::string& key) {
    for (auto it = members_.begin(); it != members_.end(); ++it) {
      if (it->first == key) {
        // erase invalidates the iterator, so the loop must end right after it; an absent key
        // changes nothing.
        members_.erase(it);
        break;
      }
    }
    return *this;
  }
  std::string Text() const {
    std::string text = "{";
    for (const auto& [key, json] : members_) {
      // Before the first member the text is only the opening brace, so size 1 means no comma yet.
      text += (text.size() > 1 ? ",\"" : "\"") + key + "\":" + json;
    }
    return text + "}";
  }

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};

RegistrationReport Check(const std::string& record) {
  // An empty KeyMask hides nothing; the tests with a key call CheckRegistration themselves.
  return CheckRegistration(record, kExports, Known, KeyMask());
}

std::vector<std::string> Texts(const RegistrationReport& report, bool errors) {
  std::vector<std::string> out;
  for (const auto& f : report.findings) {
    if (f.error == errors) out.push_back(f.text);
  }
  return out;
}

TEST(RegistrationCheck, AcceptsARecordTheHostCanUse) {
  RegistrationReport report = Check(Record().Text());
  EXPECT_TRUE(report.Ok());
  EXPECT_TRUE(report.findings.empty());
  ASSERT_EQ(report.identity.size(), 5u);
  EXPECT_EQ(report.identity[1], (std::pair<std::string, std::string>("appname", "名")));
  ASSERT_EQ(report.entries.size(), 11u);
  EXPECT_EQ(report.entries[2].key, "useproaddres");
  EXPECT_EQ(report.entries[2].exportName, "_AppStart");
  EXPECT_EQ(report.Address("PmDealFunc"), 0x5000u);
  EXPECT_EQ(report.Address("getticketaddres"), 0u);
  EXPECT_EQ(report.permissions.size(), 2u);
  ASSERT_EQ(report.reasons.size(), 1u);
  // api1 and api2 give the same reason, so it is listed once with a count of 2.
  EXPECT_EQ(report.reasons[0], (std::pair<std::string, std::size_t>("why", 2)));
}

TEST(RegistrationCheck, NegativeDecimalIsTheAddressAbove2GiB) {
  std::vector<ExportInfo> exports = {{"_AppStart", 0x80001000u}};
  RegistrationReport report = CheckRegistration(Record().Set("useproaddres", "-2147479552").Text(),
                                                exports, Known, KeyMask());
  // -2147479552 + 4294967296 is 2147487744, or 0x80001000. The record's other nonzero addresses
  // match nothing in this short list, so only this entry is checked.
  EXPECT_EQ(report.Address("useproaddres"), 0x80001000u);
  EXPECT_EQ(report.entries[2].exportName, "_AppStart");
}

TEST(RegistrationCheck, ErrorsMakeTheRecordUnusable) {
  struct Bad {
    std::string record;
    std::string error;
  };
  // Each record holds one fault. 16385 is one past _ControlPanel at 0x4000, as an address must
  // match an export exactly. 4294967296 is 2^32, one more than 32 bits can hold. In the last case
  // only x is counted, and the empty reasons draw no error of their own.
  const Bad cases[] = {
      {"[1]", "the record is not a JSON object"},
      {"{\"sdkv\":\"5.1.7\",}",
       "the record is not JSON: syntax error while parsing object key - unexpected '}'; expected "
       "string literal at byte 16, near \"{\"sdkv\":\"5.1.7\",}\""},
      {Record().Drop("appv").Text(), "key \"appv\" is missing"},
      {Record().Set("appname", "7").Text(), "key \"appname\" must be a text"},
      {Record().Set("PmDealFunc", "\"20480\"").Text(),
       "key \"PmDealFunc\" must be a number (an address)"},
      {Record().Set("PmDealFunc", "4294967296").Text(),
       "key \"PmDealFunc\" must be a 32-bit signed integer, not 4294967296"},
      {Record().Set("PmDealFunc", "1.5").Text(),
       "key \"PmDealFunc\" must be a 32-bit signed integer, not 1.5"},
      {Record().Set("setproaddres", "16385").Text(),
       "\"setproaddres\" announces 16385, which is not an export of the plug-in"},
      {Record().Set("eventmsaddres", "77").Text(),
       "\"eventmsaddres\" announces 77, which is not an export of the plug-in"},
      {Record().Drop("data").Text(), "key \"data\" is missing"},
      {Record().Set("data", "{\"needapilist\":[]}").Text(),
       "key \"needapilist\" must be an object"},
      {Record().Set("data", "{\"needapilist\":{\"api1\":\"why\"}}").Text(),
       "permission \"api1\" must be an object with a text \"desc\""},
      {Record().Set("data", "{\"needapilist\":{\"api1\":{\"desc\":1}}}").Text(),
       "permission \"api1\" must be an object with a text \"desc\""},
      {Record()
           .Set("data", "{\"needapilist\":{\"x\":{\"desc\":\"\"},\"api1\":{\"desc\":\"\"}}}")
           .Text(),
       "1 requested permission(s) name no known API: \"x\""},
  };
  for (const Bad& bad : cases) {
    RegistrationReport report = Check(bad.record);
    EXPECT_FALSE(report.Ok()) << bad.record;
    std::vector<std::string> errors = Texts(report, true);
    // Exactly one error: a missing data key, for example, must not bring a second one about
    // needapilist.
    ASSERT_EQ(errors.size(), 1u) << bad.record;
    EXPECT_EQ(errors[0], bad.error);
  }
}

TEST(RegistrationCheck, UnknownPermissionsAreListedThenCounted) {
  std::string list;
  for (int i = 1; i <= 10; ++i) {
    list += (i > 1 ? ",\"" : "\"") + std::string("x") + std::to_string(i) + "\":{\"desc\":\"r\"}";
  }
  RegistrationReport report =
      Check(Record().Set("data", "{\"needapilist\":{" + list + "}}").Text());
  // The first eight names are quoted, and the other 10 - 8 = 2 are only counted.
  EXPECT_EQ(Texts(report, true),
            std::vector<std::string>{"10 requested permission(s) name no known API: \"x1\", "
                                     "\"x2\", \"x3\", \"x4\", \"x5\", \"x6\", \"x7\", \"x8\" "
                                     "and 2 more"});
}

TEST(RegistrationCheck, WarningsLeaveTheRecordUsable) {
  // A raw tab in a reason is what our own builder renders.
  std::string record =
      Record()
          .Set("useproaddres", "4096")
          .Set("extra", "1")
          .Set("data", "{\"needapilist\":{\"api1\":{\"desc\":\"a\"},\"api1\":{\"desc\":\"b\tc\"}}}")
          .Text();
  RegistrationReport report = Check(record);
  EXPECT_TRUE(report.Ok());
  // The whole list is compared, so the order of the warnings matters too. 4096 is a real export,
  // _AppEnd, only not the expected one, hence a warning and not an error.
  EXPECT_EQ(Texts(report, false),
            (std::vector<std::string>{
                "\"useproaddres\" announces the export _AppEnd, not _AppStart",
                "unknown key \"extra\"", "permission \"api1\" is requested more than once",
                "1 control character(s), a tab for one, written raw inside strings, the first at "
                "byte " +
                    std::to_string(record.find('\t')) +
                    ": JSON wants them escaped (\\t), and a strict host may refuse the record"}));
  EXPECT_EQ(report.Address("useproaddres"), 0x1000u);
  EXPECT_EQ(report.permissions, (std::vector<std::string>{"api1", "api1"}));
}

TEST(RegistrationCheck, KeysWrittenTwiceOutsideThePermissionsAreNamedWithTheirPlace) {
  // Position 1 is just after the opening brace, so appv comes first as 0 and again later as 1.0.
  RegistrationReport report = Check(Record().Text().insert(1, "\"appv\":\"0\","));
  EXPECT_EQ(Texts(report, false),
            std::vector<std::string>{"key \"appv\" is written more than once in the record; a "
                                     "host may read either"});
}

TEST(RegistrationCheck, TheKeyInARecordThatIsNotJsonIsMaskedWhole) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  RegistrationReport report =
      CheckRegistration("not json " + key + " more", kExports, Known, KeyMask(key));
  ASSERT_EQ(report.findings.size(), 1u);
  // The excerpt ends after the whole key, so no cut-off piece of it is shown, and the word behind
  // it is left out.
  EXPECT_EQ(report.findings[0].text,
            "the record is not JSON: syntax error while parsing value - invalid literal; last "
            "read: 'no' at byte 1, near \"not json <plug-in key>\"");
}

// The key's characters each as a \u escape, as a JSON writer may put them.
std::string UnicodeEscaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // A backslash, u, four hex digits and the final zero take 7 bytes. c is unsigned, or a byte
    // from 0x80 up could print as eight digits.
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", c);
    out += escape;
  }
  return out;
}

// Whether 8 characters of `key` in a row are in `text` once its \u escapes
// are read.
bool ShowsKey(const std::string& text, const std::string& key) {
  std::string read;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 2, "\\u") == 0 && at + 6 <= text.size() &&
        text.find_first_not_of("0123456789abcdefABCDEF", at + 2) >= at + 6) {
      read += static_cast<char>(std::stoi(text.substr(at + 2, 4), nullptr, 16));
      // Five here and one from the loop step over the six characters of the escape.
      at += 5;
    } else {
      read += text[at];
    }
  }
  for (std::size_t at = 0; at + 8 <= key.size(); ++at) {
    if (read.find(key.substr(at, 8)) != std::string::npos) return true;
  }
  return false;
}

TEST(RegistrationCheck, TheKeyInASyntaxErrorIsMaskedAsTheRecordShowsIt) {
  const std::string key = "3fafd5c6a1b2c3d4e5f60718293a4b5c";
  const std::string escaped = UnicodeEscaped(key);
  // The key comes fully escaped, before a broken escape, as its first 12 characters, and raw but
  // split by a terminal sequence. In the first four records the syntax error lies behind the key.
  const std::string records[] = {
      "{\"sdkv\":\"" + escaped + "\" oops}",
      "{\"sdkv\":\"" + escaped + "\\u00zz\"}",
      "{\"sdkv\":\"" + UnicodeEscaped(key.substr(0, 12)) + "\" oops}",
      "{\"a\":1,\"sdkv\":\"" + escaped + "\"  ,}",
      "not json " + key.substr(0, 7) + "\x1B[m" + key.substr(7) + " more",
  };
  for (const std::string& record : records) {
    RegistrationReport report = CheckRegistration(record, kExports, Known, KeyMask(key));
    ASSERT_EQ(report.findings.size(), 1u) << record;
    const std::string& text = report.findings[0].text;
    EXPECT_NE(text.find("<plug-in key>"), std::string::npos) << text;
    EXPECT_FALSE(ShowsKey(text, key)) << text;
    EXPECT_EQ(text.find('\x1B'), std::string::npos) << text;
  }
  RegistrationReport report = CheckRegistration(records[0], kExports, Known, KeyMask(key));
  // Each key character takes six bytes, so the key fills bytes 9 to 200, the closing quote is 201
  // and the o of oops is byte 203.
  EXPECT_EQ(report.findings[0].text,
            "the record is not JSON: syntax error while parsing object - invalid literal; last "
            "read: '\"<plug-in key>\" o'; expected '}' at byte 203, near \"<plug-in key>\" "
            "oops}\"");
}

TEST(RegistrationCheck, RepeatsAreWarnedOfAFewOfEachKindAndTheRestCounted) {
  struct Case {
    int permissions;  // members after the first of one permission
    int keys;         // members after the first of one key
    std::vector<std::string> warnings;
  };
  const std::string permission = "permission \"api1\" is requested more than once";
  const std::string key =
      "key \"k\" is written more than once in the record; a host may read either";
  const std::vector<std::string> five(5, permission);
  // Five warnings of a kind are spelled out; 2000 repeats leave 2000 - 5 = 1995 for the closing
  // count, and exactly five leave no such line.
  const Case cases[] = {
      {2, 0, {permission, permission}},
      {5, 0, five},
      {2000,
       0,
       {five[0], five[1], five[2], five[3], five[4],
        "and 1995 more permission(s) requested more than once"}},
      {0, 7, {key, key, key, key, key, "and 2 more key(s) written more than once"}},
  };
  for (const Case& c : cases) {
    std::string list = "\"api1\":{\"desc\":\"r\"}";
    for (int i = 0; i < c.permissions; ++i) list += ",\"api1\":{\"desc\":\"r\"}";
    std::string record = Record().Set("data", "{\"needapilist\":{" + list + "}}").Text();
    // Inserts one member more than c.keys, as the first is no repeat: 7 repeats need 8 members.
    // With 0 no k is written at all.
    for (int i = 0; i <= c.keys && c.keys > 0; ++i) record.insert(1, "\"k\":0,");
    std::vector<std::string> warnings = Texts(Check(record), false);
    // Only the repeat warnings are compared, as a key like k can draw other warnings too.
    std::vector<std::string> repeats;
    for (const std::string& w : warnings) {
      if (w.find("more than once") != std::string::npos) repeats.push_back(w);
    }
    EXPECT_EQ(repeats, c.warnings) << c.permissions << " " << c.keys;
  }
}

}  // namespace
}  // namespace zt::hostcore
