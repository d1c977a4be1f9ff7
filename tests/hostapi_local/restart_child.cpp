// The host program of the restart tests. Started with "restart" it calls
// 框架重启, which must end it with code 0; with "renamed"
// it first renames its own file, so the program is not found. Started
// without arguments (by the script) it writes its command line into
// restarted.txt beside itself;
// with any other argument (an unquoted path split at its space) it writes
// decoy.txt.
#include <windows.h>

#include <fstream>
#include <string>

#include "zt/hostapi/host_api_client.h"
#include "zt/services/run_directory.h"

namespace {

// Returned when 框架重启 comes back.
constexpr int kReturned = 7;

void Mark(const std::string& name) {
  std::ofstream(zt::RunDirectory() + "\\" + name, std::ios::binary) << GetCommandLineA();
}

}  // namespace

int main(int argc, char** argv) {
  zt::FixRunDirectory();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode.empty()) {
    Mark("restarted.txt");
    return 0;
  }
  if (mode == "renamed") {
    const std::string self = zt::RunDirectory() + "\\" + zt::ExecutableName();
    MoveFileA(self.c_str(), (self + ".moved").c_str());
  } else if (mode != "restart") {
    Mark("decoy.txt");
    return 0;
  }
  zt::HostApiClient client;
  client.框架重启();
  return kReturned;
}
