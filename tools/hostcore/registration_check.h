// Reads a plug-in's registration record the way the host does and says what
// is wrong with it: not JSON, keys missing or of the wrong kind, entry points
// that are not the plug-in's own exports, permissions for unknown APIs.
// Platform-free: the exports and the known API names come in as data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hostcore/key_mask.h"

namespace zt::hostcore {

struct ExportInfo {
  std::string name;  // raw bytes of the exported name
  uint32_t address;
};

struct Finding {
  bool error;  // false: a warning, the record is still usable
  std::string text;
};

struct AnnouncedEntry {
  std::string key;
  uint32_t address = 0;    // 0: the plug-in offers nothing there
  std::string exportName;  // the export at that address, if any
};

struct RegistrationReport {
  std::vector<Finding> findings;
  std::vector<std::pair<std::string, std::string>> identity;  // key, value
  std::vector<AnnouncedEntry> entries;                        // in the record's key order
  std::vector<std::string> permissions;                       // the names requested, in order
  std::vector<std::pair<std::string, std::size_t>> reasons;   // reason, how often

  bool Ok() const;
  // The announced address of an entry key, 0 when there is none.
  uint32_t Address(std::string_view key) const;
};

using ApiKnown = std::function<bool(std::string_view name)>;

RegistrationReport CheckRegistration(std::string_view record,
                                     const std::vector<ExportInfo>& exports,
                                     const ApiKnown& isKnownApi, const KeyMask& mask);

}  // namespace zt::hostcore
