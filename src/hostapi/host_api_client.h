// The plug-in's client of the host's API: it holds the plug-in key and the
// API table the host handed over at registration and offers one operation
// per host API (catalogue.inc). Each operation finds its host function by
// name in the table, calls it with the key first and its arguments behind,
// and returns the host's result in its kind. An API missing from the table
// is not called: the operation returns "", 0, false or nothing, and leaves
// everything passed by address as it was.
//
// Parameters: texts are TextArg (a std::string or a C text; null is ""),
// flags bool, integers int32_t / int64_t, reals double; arguments the host
// may store into are references (pointers when optional: nullptr passes no
// address); cells (cells.h) receive what the host allocates, records
// (records.h) are the caller's, of the host's layout.
//
// Operations may run on several threads at once; Initialize must not
// overlap any of them.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "hostapi/argument_kinds.h"
#include "hostapi/catalogue.h"
#include "hostapi/host_call.h"
#include "hostapi/kind_macros.h"
#include "hostapi/result_kinds.h"
#include "hostapi/text_code_parser.h"

#define ZT_DECLARE_OPERATION(name, result, kinds) \
  ZT_RESULT(result)::Value name(ZT_PARAMETER_DECLS kinds) const;

namespace zt {

class HostApiClient {
 public:
  HostApiClient() = default;
  HostApiClient(const HostApiClient&) = delete;
  HostApiClient& operator=(const HostApiClient&) = delete;

  // Releases the key and the table: nothing is found any more.
  void Destroy();
  // A new client with copies of the key and the table.
  HostApiClient Copy() const;
  // The address the table gives for `name`, searched afresh; 0 when none.
  uint32_t FindApiAddress(std::string_view name) const;
  // Takes copies of the key and the table, replacing the previous ones.
  void Initialize(TextArg pluginKey, TextArg apiTable);

#define ZT_HOST_OP(name, result, kinds, note) ZT_DECLARE_OPERATION(name, result, kinds)
#define ZT_HOST_OP_REORDERED(name, result, kinds, order, note) \
  ZT_DECLARE_OPERATION(name, result, kinds)
// Declared with their own signatures in files of their own.
#define ZT_LOCAL_OP(name, note)
#include "hostapi/catalogue.inc"
// The ZT_LOCAL_OP operations, with signatures of their own.
#include "hostapi/local_operations.inc"

 private:
  HostApiClient(std::string pluginKey, std::string apiTable);

  // The address of the API's host function. The table changes only in
  // Initialize and Destroy, which forget every answer, so an answer once
  // found is kept until then.
  uint32_t Address(Api api) const;
  void ForgetAddresses();

  template <typename Result, typename... Words>
  typename Result::Value CallApi(Api api, Words... words) const {
    uint32_t address = Address(api);
    if (address == 0) {
      if constexpr (std::is_void_v<typename Result::Value>) {
        return;
      } else {
        return Result::Empty();
      }
    }
    return CallHostFunction<Result>(address, pluginKey_.c_str(), words...);
  }

  // Calls with the words in the host's order: the positions in `Order`.
  template <typename Result, std::size_t... Order, typename... Words>
  typename Result::Value CallApiReordered(Api api, const std::tuple<Words...>& words) const {
    return CallApi<Result>(api, std::get<Order>(words)...);
  }

  std::string pluginKey_;
  std::string apiTable_;
  mutable std::array<std::atomic<uint32_t>, kApiCount> addresses_{};
  mutable std::array<std::atomic<bool>, kApiCount> known_{};
};

// The process-wide client, created empty on first use.
HostApiClient& ApiClient();
// Destroys the process-wide client (unload); the next ApiClient() would
// create a new, empty one.
void DestroyApiClient();

}  // namespace zt
