#include "zt/hostapi/host_api_client.h"

#include <memory>

#include "zt/hostapi/api_lookup.h"

namespace zt {

HostApiClient::HostApiClient(std::string pluginKey, std::string apiTable)
    : pluginKey_(std::move(pluginKey)),
      apiTable_(std::make_shared<const std::string>(std::move(apiTable))) {}

void HostApiClient::Destroy() {
  std::string().swap(pluginKey_);
  std::atomic_store(&apiTable_, std::make_shared<const std::string>());
  Retire();
}

HostApiClient HostApiClient::Copy() const {
  return HostApiClient(pluginKey_, *std::atomic_load(&apiTable_));
}

uint32_t HostApiClient::FindApiAddress(std::string_view name) const {
  return zt::FindApiAddress(*std::atomic_load(&apiTable_), name);
}

void HostApiClient::Initialize(TextArg pluginKey, TextArg apiTable) {
  pluginKey_ = pluginKey.CStr();
  std::atomic_store(&apiTable_, std::make_shared<const std::string>(apiTable.CStr()));
  Retire();
}

uint32_t HostApiClient::LookUp(Api api) const {
  uint32_t generation = generation_.load();
  std::shared_ptr<const std::string> table = std::atomic_load(&apiTable_);
  uint32_t found = zt::FindApiAddress(*table, ApiName(api));
  uint32_t entry = found == 0 ? kMissing : found;
  std::atomic<uint32_t>& slot = cache_[ApiIndex(api)];
  slot.store(entry);
  // Initialize ran meanwhile and may have cleared the cache before this
  // store: take back what may have come from the old table.
  if (generation_.load() != generation) slot.compare_exchange_strong(entry, kNotLookedUp);
  return entry;
}

// After the table is replaced, so that a lookup that still reads the old
// one sees the generation change when it has stored its answer.
void HostApiClient::Retire() {
  generation_.fetch_add(1);
  for (std::atomic<uint32_t>& slot : cache_) slot.store(kNotLookedUp);
  mismatches_.Clear();
}

namespace {

// Set while this thread writes a report, so that a fault of the report's
// own 输出日志 call is not reported through 输出日志 again.
thread_local bool reporting = false;

struct Reporting {
  Reporting() { reporting = true; }
  ~Reporting() { reporting = false; }
};

// Red on white: the line stands out in the host's log.
constexpr int32_t kReportColour = 0x0000FF;

}  // namespace

void HostApiClient::Report(Api api, uint32_t passedWords, const HostCallCheck& check) const {
  if (!mismatches_.Note(api, passedWords, check) || reporting) return;
  Reporting during;
  输出日志(MismatchReport(DescribeMismatch(api, passedWords, check)), kReportColour);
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
