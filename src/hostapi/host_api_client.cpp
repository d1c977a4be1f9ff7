#include "hostapi/host_api_client.h"

#include <memory>

#include "hostapi/api_lookup.h"

namespace zt {

HostApiClient::HostApiClient(std::string pluginKey, std::string apiTable)
    : pluginKey_(std::move(pluginKey)), apiTable_(std::move(apiTable)) {}

void HostApiClient::Destroy() {
  std::string().swap(pluginKey_);
  std::string().swap(apiTable_);
  ForgetAddresses();
}

HostApiClient HostApiClient::Copy() const { return HostApiClient(pluginKey_, apiTable_); }

uint32_t HostApiClient::FindApiAddress(std::string_view name) const {
  return zt::FindApiAddress(apiTable_, name);
}

void HostApiClient::Initialize(TextArg pluginKey, TextArg apiTable) {
  pluginKey_ = pluginKey.CStr();
  apiTable_ = apiTable.CStr();
  ForgetAddresses();
}

uint32_t HostApiClient::Address(Api api) const {
  std::size_t i = ApiIndex(api);
  if (known_[i].load(std::memory_order_acquire)) {
    return addresses_[i].load(std::memory_order_relaxed);
  }
  uint32_t address = FindApiAddress(ApiName(api));
  addresses_[i].store(address, std::memory_order_relaxed);
  known_[i].store(true, std::memory_order_release);
  return address;
}

void HostApiClient::ForgetAddresses() {
  for (auto& known : known_) known.store(false, std::memory_order_relaxed);
}

namespace {

std::unique_ptr<HostApiClient>& ClientSlot() {
  static std::unique_ptr<HostApiClient> client;
  return client;
}

}  // namespace

HostApiClient& ApiClient() {
  auto& client = ClientSlot();
  if (!client) client = std::make_unique<HostApiClient>();
  return *client;
}

void DestroyApiClient() {
  auto& client = ClientSlot();
  if (client) client->Destroy();
  client.reset();
}

}  // namespace zt
