// A client served by a FakeHost: real stdcall functions that record the
// argument words they receive.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zt/hostapi/host_api_client.h"
#include "zt/testhost/fake_host.h"

namespace zttest {

constexpr char kPluginKey[] = "插件密钥";

class LocalHost {
 public:
  zt::testkit::FakeHost& Fake() { return fake_; }
  // Serves the API; the client is initialised afresh with the table.
  void Add(const std::string& name, int wordCount, zt::testkit::FakeHost::Handler handler = {}) {
    fake_.Add(name, wordCount, std::move(handler));
    client_.Initialize(kPluginKey, fake_.ApiTable());
  }
  // A handler answering with a text the host keeps.
  zt::testkit::FakeHost::Handler Answer(const std::string& text) {
    const uint32_t address = fake_.KeepText(text);
    return [address](const zt::testkit::Call&) { return static_cast<uint64_t>(address); };
  }
  const zt::HostApiClient& Client() const { return client_; }
  std::vector<zt::testkit::Call> CallsTo(const std::string& api) const {
    return fake_.CallsTo(api);
  }

 private:
  zt::testkit::FakeHost fake_;
  zt::HostApiClient client_;
};

using zt::testkit::WordOf;

// Stores a copy of the text, from the process heap, into the cell a word
// points at, as the host does.
inline void StoreText(uint32_t cellWord, const std::string& text) {
  auto* copy = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  *reinterpret_cast<char**>(static_cast<uintptr_t>(cellWord)) = copy;
}

}  // namespace zttest
