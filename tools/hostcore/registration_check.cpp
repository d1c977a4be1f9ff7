/*
 * Turns a registration record into a RegistrationReport of findings plus the data read on the way.
 * CheckRegistration parses the text first: a syntax error gives a single finding with a masked
 * excerpt, and otherwise a Checker walks the parsed tree and fills the same report. The checks are
 * independent of each other, so one bad key does not hide the next. Findings come in the order the
 * checks run, and a single error among them makes Ok false, while warnings do not.
 */
#include "hostcore/registration_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "hostcore/json.h"
#include "hostcore/shown_text.h"
#include "zt/contract/entry_points.h"
#include "zt/contract/plugin_info_builder.h"
#include "zt/text/text.h"

namespace zt::hostcore {
namespace {

using Kind = JsonValue::Kind;
using zt::PluginInfoBuilder;

// Unknown permission names listed before the rest is only counted.
constexpr std::size_t kNamesShown = 8;
// Keys written twice, of each kind, warned of before the rest is counted.
constexpr std::size_t kRepeatsShown = 5;
// Has to equal the path the parser gives for the object that Permissions reads, or repeated
// permissions would be counted among the other keys.
constexpr const char* kPermissionsPath = "data.needapilist";
// Bytes of context shown around a syntax error.
constexpr std::size_t kContextBefore = 16;
// The excerpt can run one byte over this, since a double-byte character that begins within the
// limit is taken whole.
constexpr std::size_t kContextLength = 40;

// The text around a byte offset, cut at character boundaries and never
// inside the key, which is masked as the record's display masks it (also
// where it is written with \u escapes), with control bytes escaped so the
// line stays one line.
std::string Context(std::string_view record, std::size_t offset, const KeyMask& mask) {
  // Walks from the first byte because a boundary cannot be told from the middle of double-byte
  // text. For offset 100 it stops at 84, or at 85 when a character straddles 84, so at most 16
  // bytes come before the error.
  std::size_t start = 0;
  while (start + kContextBefore < offset) start += zt::text::CharWidth(record, start);
  std::size_t end = start;
  while (end < record.size() && end - start < kContextLength)
    end += zt::text::CharWidth(record, end);
  // AppendShown wants no hidden span to cross its bounds, so both ends are moved out of the key's
  // spans before the call.
  KeyMask::Spans hidden = mask.JsonRuns(record);
  std::string out;
  AppendShown(out, record, KeyMask::StartOutside(hidden, start), KeyMask::EndOutside(hidden, end),
              hidden, Escapes::kControls);
  return out;
}

// Serves one record: reasonIndex_ has to start empty together with report_.reasons. It keeps
// references only, so the exports, the API test and the report must outlive it.
class Checker {
 public:
  Checker(const std::vector<ExportInfo>& exports, const ApiKnown& isKnownApi,
          RegistrationReport& report)
      : exports_(exports), isKnownApi_(isKnownApi), report_(report) {}

  // Dereferences parsed.value without a test, so the caller must have ruled out a failed parse. A
  // root that is no object ends the check at once, as no key could be looked up in it.
  void Record(const JsonParse& parsed) {
    const JsonValue& root = *parsed.value;
    if (root.kind != Kind::Object) {
      Error("the record is not a JSON object");
      return;
    }
    TextKey(root, "sdkv");
    TextKey(root, "appname");
    for (int k = 0; k < PluginInfoBuilder::kTextCount; ++k) {
      TextKey(root, PluginInfoBuilder::kKeyNames[k]);
    }
    // kKeyNames holds the text keys first and the integer keys right after them, so this loop goes
    // on at the index where the one above stopped.
    for (int k = PluginInfoBuilder::kTextCount;
         k < PluginInfoBuilder::kTextCount + PluginInfoBuilder::kIntCount; ++k) {
      EntryKey(root, PluginInfoBuilder::kKeyNames[k]);
    }
    Permissions(root);
    UnknownKeys(root);
    RepeatedKeys(parsed.repeatedKeys);
    RawControls(parsed.rawControls);
  }

 private:
  void Error(std::string text) { report_.findings.push_back({true, std::move(text)}); }
  void Warn(std::string text) { report_.findings.push_back({false, std::move(text)}); }

  static bool IsKnownKey(std::string_view key) {
    if (key == "sdkv" || key == "appname" || key == "data") return true;
    const auto& names = PluginInfoBuilder::kKeyNames;
    return std::find(names.begin(), names.end(), key) != names.end();
  }

  // A null return means the error has already been reported, for a missing key as for a wrong
  // kind, so callers just stop without adding a finding of their own.
  const JsonValue* Required(const JsonValue& object, const std::string& key, Kind kind,
                            const char* kindName) {
    const JsonValue* value = object.Find(key);
    if (!value) {
      Error("key \"" + key + "\" is missing");
    } else if (value->kind != kind) {
      Error("key \"" + key + "\" must be " + kindName);
      return nullptr;
    }
    return value;
  }

  void TextKey(const JsonValue& root, const std::string& key) {
    if (const JsonValue* value = Required(root, key, Kind::String, "a text")) {
      report_.identity.emplace_back(key, value->text);
    }
  }

  // With two names at one address the earlier in exports_ is returned, and that is the name
  // EntryKey compares.
  std::string ExportAt(uint32_t address) const {
    for (const auto& e : exports_) {
      if (e.address == address) return e.name;
    }
    return {};
  }

  // Null when no entry point is announced by this key; EntryKey then leaves out the comparison of
  // names.
  static const char* ExpectedExport(std::string_view key) {
    const EntryPointRow* entry = AnnouncedBy(key);
    return entry ? entry->exportName : nullptr;
  }

  // Addresses are written as signed 32-bit numbers, so one in the upper half is negative:
  // -2147479552 becomes 0x80001000, while the same address written as 2147487744 is refused. A
  // refused value adds no entry to the report.
  void EntryKey(const JsonValue& root, const std::string& key) {
    const JsonValue* value = Required(root, key, Kind::Number, "a number (an address)");
    if (!value) return;
    std::optional<long long> n = value->Integer();
    if (!n || *n < INT32_MIN || *n > INT32_MAX) {
      Error("key \"" + key + "\" must be a 32-bit signed integer, not " + value->text);
      return;
    }
    AnnouncedEntry entry{key, static_cast<uint32_t>(static_cast<int32_t>(*n)), {}};
    // Zero announces nothing and is no finding; the entry is still recorded, with an empty export
    // name.
    if (entry.address != 0) {
      entry.exportName = ExportAt(entry.address);
      const char* expected = ExpectedExport(key);
      if (entry.exportName.empty()) {
        Error("\"" + key + "\" announces " + value->text +
              ", which is not an export of the plug-in");
      } else if (expected && entry.exportName != expected) {
        // Only a warning, because the address does lead to an export of the plug-in, just not to
        // the one usual for this key.
        Warn("\"" + key + "\" announces the export " + entry.exportName + ", not " + expected);
      }
    }
    // Reached also after the errors on exports above, so the report keeps the announced address.
    // The order is that of kKeyNames, which Record loops over.
    report_.entries.push_back(std::move(entry));
  }

  void Permissions(const JsonValue& root) {
    const JsonValue* data = Required(root, "data", Kind::Object, "an object");
    if (!data) return;
    const JsonValue* list = Required(*data, "needapilist", Kind::Object, "an object");
    if (!list) return;
    std::vector<std::string> unknown;
    for (const auto& [name, request] : list->members) {
      // Recorded before the request is checked, so the list also holds names that are unknown or
      // lack a proper "desc"; a name with both faults gets into both findings.
      report_.permissions.push_back(name);
      if (!isKnownApi_(name)) unknown.push_back(name);
      const JsonValue* desc = request.kind == Kind::Object ? request.Find("desc") : nullptr;
      if (!desc || desc->kind != Kind::String) {
        Error("permission \"" + name + "\" must be an object with a text \"desc\"");
        continue;
      }
      CountReason(desc->text);
    }
    if (!unknown.empty()) ReportUnknown(unknown);
  }

  // One lookup per permission, however many reasons there are.
  void CountReason(const std::string& reason) {
    // The index offered is where a new reason would land; for a known one emplace keeps the old
    // index. The reasons a, b, a give a index 0 and b index 1, and the third raises the count at 0
    // to 2.
    auto [place, added] = reasonIndex_.emplace(reason, report_.reasons.size());
    if (added) {
      report_.reasons.emplace_back(reason, 1);
    } else {
      ++report_.reasons[place->second].second;
    }
  }

  // One finding for all the names together: with 10 unknown, 8 are quoted and "and 2 more"
  // follows.
  void ReportUnknown(const std::vector<std::string>& unknown) {
    std::string names;
    for (std::size_t i = 0; i < unknown.size() && i < kNamesShown; ++i) {
      names += (i ? ", \"" : "\"") + unknown[i] + "\"";
    }
    if (unknown.size() > kNamesShown) {
      names += " and " + std::to_string(unknown.size() - kNamesShown) + " more";
    }
    Error(std::to_string(unknown.size()) + " requested permission(s) name no known API: " + names);
  }

  // A few of each kind one by one, the rest counted.
  void RepeatedKeys(const std::vector<JsonRepeatedKey>& repeated) {
    // Each kind has its own count, which goes on past kRepeatsShown so that the closing lines know
    // the rest: 7 repeated permissions give 5 warnings and "and 2 more".
    std::size_t permissions = 0;
    std::size_t others = 0;
    for (const auto& [path, key] : repeated) {
      if (path == kPermissionsPath) {
        if (++permissions <= kRepeatsShown) {
          Warn("permission \"" + key + "\" is requested more than once");
        }
      } else if (++others <= kRepeatsShown) {
        Warn("key \"" + key + "\" is written more than once in " +
             (path.empty() ? std::string("the record") : "\"" + path + "\"") +
             "; a host may read either");
      }
    }
    if (permissions > kRepeatsShown) {
      Warn("and " + std::to_string(permissions - kRepeatsShown) +
           " more permission(s) requested more than once");
    }
    if (others > kRepeatsShown) {
      Warn("and " + std::to_string(others - kRepeatsShown) + " more key(s) written more than once");
    }
  }

  // What our own builder writes, so a warning: JSON wants them escaped.
  void RawControls(const std::vector<std::size_t>& offsets) {
    // An empty list has to leave here, since front() below needs an element.
    if (offsets.empty()) return;
    Warn(std::to_string(offsets.size()) +
         " control character(s), a tab for one, written raw inside strings, the first at byte " +
         std::to_string(offsets.front()) +
         ": JSON wants them escaped (\\t), and a strict host may refuse the record");
  }

  // Looks at the top level only; names inside "data" are not compared with the known keys.
  void UnknownKeys(const JsonValue& root) {
    for (const auto& member : root.members) {
      if (!IsKnownKey(member.first)) Warn("unknown key \"" + member.first + "\"");
    }
  }

  const std::vector<ExportInfo>& exports_;
  const ApiKnown& isKnownApi_;
  RegistrationReport& report_;
  std::unordered_map<std::string, std::size_t> reasonIndex_;  // into report_.reasons
};

}  // namespace

// True for an empty list too. A record that failed to parse carries an error, so it is never Ok.
bool RegistrationReport::Ok() const {
  return std::none_of(findings.begin(), findings.end(), [](const Finding& f) { return f.error; });
}

// A key that was missing or refused gives 0, just as one announced as 0 does; only `entries` tells
// them apart.
uint32_t RegistrationReport::Address(std::string_view key) const {
  for (const auto& entry : entries) {
    if (entry.key == key) return entry.address;
  }
  return 0;
}

RegistrationReport CheckRegistration(std::string_view record,
                                     const std::vector<ExportInfo>& exports,
                                     const ApiKnown& isKnownApi, const KeyMask& mask) {
  RegistrationReport report;
  JsonParse parsed = ParseJson(record);
  if (!parsed.value) {
    // The parser's message goes through the mask as the excerpt does, so neither shows the key.
    report.findings.push_back(
        {true, "the record is not JSON: " + mask.MaskedJson(parsed.error.message) + " at byte " +
                   std::to_string(parsed.error.offset) + ", near \"" +
                   Context(record, parsed.error.offset, mask) + "\""});
    // Without a tree nothing else can be checked, so the other lists of the report stay empty.
    return report;
  }
  Checker(exports, isKnownApi, report).Record(parsed);
  return report;
}

}  // namespace zt::hostcore
