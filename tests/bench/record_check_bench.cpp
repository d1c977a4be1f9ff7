// The record check on records of 20,000 and 160,000 permission members,
// each name requested twice and each member with a reason of its own: the
// repeats and the reasons are found with one lookup each, so the check grows
// with the record, not with its square. Not a test: it prints the times and
// the targets (160,000 members under 5 s, about 8 times the time of 20,000;
// comparing every pair of names took 78 s, counting the reasons in a list
// 17 s) and fails only when a repeat or a reason is not reported.
//
//   cmake --build build --target record_check_bench
//   ZT_WINEPREFIX=$PWD/build/wineprefix cmake/wine-run.sh build/bin/record_check_bench.exe
#include <chrono>
#include <cstdio>
#include <string>

#include "hostcore/registration_check.h"

namespace {

// Repeats warned of one by one, and those a summary counts.
std::size_t RepeatsReported(const zt::hostcore::RegistrationReport& report) {
  std::size_t repeats = 0;
  for (const auto& finding : report.findings) {
    std::size_t more = 0;
    if (finding.text.find("is requested more than once") != std::string::npos) {
      ++repeats;
    } else if (std::sscanf(finding.text.c_str(), "and %zu more permission", &more) == 1) {
      repeats += more;
    }
  }
  return repeats;
}

// Seconds the check of `members` members took, or a negative figure when
// what it reported is short.
double Checked(int members) {
  const int names = members / 2;
  std::string list;
  for (int copy = 0; copy < 2; ++copy) {
    for (int i = 0; i < names; ++i) {
      list += (list.empty() ? "\"" : ",\"") + std::string("api") + std::to_string(i) +
              "\":{\"desc\":\"r" + std::to_string(copy * names + i) + "\"}";
    }
  }
  std::string record = "{\"data\":{\"needapilist\":{" + list + "}}}";
  auto start = std::chrono::steady_clock::now();
  zt::hostcore::RegistrationReport report = zt::hostcore::CheckRegistration(
      record, {}, [](std::string_view) { return true; }, zt::hostcore::KeyMask());
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("record of %zu bytes, %zu members: checked in %.2f s\n", record.size(),
              report.permissions.size(), seconds);
  std::size_t repeats = RepeatsReported(report);
  if (repeats != static_cast<std::size_t>(names) ||
      report.reasons.size() != static_cast<std::size_t>(members)) {
    std::printf("expected %d repeats and %d reasons reported, got %zu and %zu\n", names, members,
                repeats, report.reasons.size());
    return -1;
  }
  return seconds;
}

}  // namespace

int main() {
  double small = Checked(20000);
  double large = Checked(160000);
  if (small < 0 || large < 0) return 1;
  std::printf("160,000 members take %.1f times as long as 20,000 (target: about 8, under 5 s)\n",
              small > 0 ? large / small : 0.0);
  return 0;
}
