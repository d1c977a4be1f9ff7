// The host APIs the workbench serves: every API the client knows, with the
// kinds of its arguments (after the key) and of its result.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zt/hostapi/catalogue_entries.h"

namespace zt::hostcore {

struct ServedApi {
  std::string name;  // GBK, as the API table spells it
  std::vector<HostKind> args;
  HostResult result;
};

const std::vector<ServedApi>& ServedApis();
const ServedApi* FindServedApi(std::string_view name);
// The served API a mistyped name was most likely meant to be.
std::string NearestServedApi(std::string_view name);
// A host API name the workbench knows: an operation of the client's
// catalogue, served or not (框架重启 calls no host API), or a name of the
// host's permission list (领取红包 is one that the client does not wrap).
bool IsKnownApi(std::string_view name);

// An API of the host's permission list: a plug-in must request it in its
// registration record before calling it.
bool NeedsPermission(std::string_view name);
// Whether the client's argument list for this API was read from its name
// rather than fixed by the host contract.
bool ListInferred(std::string_view name);

// Stack words an argument of this kind takes.
int Words(HostKind kind);
// Argument words the host function takes off the stack, the key included.
int WordCount(const ServedApi& api);
// The most words a host function of ours may be made to take, to play a
// host whose list differs from the client's: past the guard's margin, and
// still well within the stack a call is made on.
inline constexpr int kMostHostWords = 64;
// Why a host function cannot be made to take `words` (nothing: it can);
// `given` is the count as the user wrote it, shown when it is no number.
std::optional<std::string> HostWordsRefused(std::optional<long long> words,
                                            const std::string& given);

const char* KindName(HostKind kind);
const char* KindName(HostResult kind);

// Whether a number is an answer of a result kind (never of text or none).
bool NumberFits(HostResult kind, long long value);
// What an answer of a result kind may be, for the message that refuses one.
std::string AcceptedValues(HostResult kind);

}  // namespace zt::hostcore
