/*
 * Initializes the API client with the key and table, then renders the registration record from the
 * addresses of five entry points.
 */
#include "boundary/registration.h"

#include <cstdint>

#include "boundary/exports.h"
#include "boundary/registration_record.h"
#include "hostapi/host_api_client.h"

namespace zt {
namespace {

template <typename Fn>
int32_t EntryAddress(Fn* fn) {
  // The record takes addresses as signed 32-bit numbers: 0x80000000 is written as -2147483648.
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(fn));
}

}  // namespace

std::string BuildRegistration(const std::string& apiTable, const std::string& pluginKey) {
  ApiClient().Initialize(pluginKey, apiTable);
  EntryAddresses entries;
  entries.appStart = EntryAddress(&ZtAppStart);
  entries.appEnd = EntryAddress(&ZtAppEnd);
  entries.appUnload = EntryAddress(&ZtAppUnload);
  entries.controlPanel = EntryAddress(&ZtControlPanel);
  entries.onPluginMessage = EntryAddress(&ZtOnPluginMessage);
  return RenderRegistration(entries);
}

}  // namespace zt
