// A host that serves every API the catalogue calls, each as a real stdcall
// function taking exactly the words its argument kinds occupy (by the
// test's own account, kind_samples.h) and answering in its result kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zt/hostapi/catalogue.h"
#include "zt/testhost/fake_host.h"

namespace zttest {

class CatalogueHost {
 public:
  CatalogueHost();

  zt::testkit::FakeHost& Fake() { return host_; }
  // The table of every API served, and the same without one of them.
  std::string Table() const { return TableWithout(nullptr); }
  std::string TableWithout(const zt::Api* left) const;
  // Words the API's function takes, the key included.
  int WordCount(zt::Api api) const;

  // The answer the API gives and what the caller must receive for it:
  // "text:...", "int32:...", "flag:1", "int64:..." or "none".
  std::string ExpectedOutcome(zt::Api api) const;
  // What the caller receives when the API is missing.
  static std::string EmptyOutcome(zt::Api api);

  // The APIs served: every entry of the catalogue that is not local.
  const std::vector<zt::Api>& Apis() const { return apis_; }

 private:
  struct Served {
    zt::Api api;
    uint32_t address;
  };
  zt::testkit::FakeHost host_;
  std::vector<zt::Api> apis_;
  std::vector<Served> served_;
};

}  // namespace zttest
