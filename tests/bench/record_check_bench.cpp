// The record check on a record of 160,000 permission members, each name
// requested twice: the repeats are found with one lookup each, so the check
// grows with the record, not with its square. Not a test: it prints the time
// and the target (under 5 s; a check comparing every pair took 78 s) and
// fails only when the repeats are not all reported.
//
//   cmake --build build --target record_check_bench
//   ZT_WINEPREFIX=$PWD/build/wineprefix cmake/wine-run.sh build/bin/record_check_bench.exe
#include <chrono>
#include <cstdio>
#include <string>

#include "registration_check.h"

int main() {
  constexpr int kNames = 80000;
  std::string list;
  for (int copy = 0; copy < 2; ++copy) {
    for (int i = 0; i < kNames; ++i) {
      list += (list.empty() ? "\"" : ",\"") + std::string("api") + std::to_string(i) +
              "\":{\"desc\":\"r\"}";
    }
  }
  std::string record = "{\"data\":{\"needapilist\":{" + list + "}}}";
  auto start = std::chrono::steady_clock::now();
  workbench::RegistrationReport report = workbench::CheckRegistration(
      record, {}, [](std::string_view) { return true; }, workbench::KeyMask());
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::size_t repeats = 0;
  for (const auto& finding : report.findings) {
    if (finding.text.find("more than once") != std::string::npos) ++repeats;
  }
  std::printf("record of %zu bytes, %zu members: checked in %.2f s (target: under 5 s)\n",
              record.size(), report.permissions.size(), seconds);
  if (repeats != static_cast<std::size_t>(kNames)) {
    std::printf("expected %d repeats reported, got %zu\n", kNames, repeats);
    return 1;
  }
  return 0;
}
