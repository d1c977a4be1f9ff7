// A plug-in driven through the kit as its author's test drives it, up to one
// step, for findings_cases.py, which drives the workbench the same way and
// expects the same finding of both:
//   kit_finding DLL register|start|send|settings|end|unload
// Each step first takes those before it, as the workbench reaches a stage;
// end disables and unloads the plug-in, unload also frees the DLL and waits
// for what its threads do then. A finding fails the test with the kit's
// message; a crash, an abort, a hang or an end of the process ends it
// through the kit's guard.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

#include "zt/testkit/plugin_under_test.h"

namespace {

std::string dll;
std::string step;

TEST(Finding, OfTheStep) {
  {
    zt::testkit::PluginUnderTest plugin{dll};
    plugin.Register();
    if (step == "register") return;
    plugin.Start();
    if (step == "send") plugin.Send("你好");
    if (step == "settings") plugin.ControlPanel();
    if (step != "end" && step != "unload") return;
    plugin.End();
    plugin.Unload();
  }
  // A host goes on once the DLL is freed; so do the plug-in's threads.
  if (step == "unload") std::this_thread::sleep_for(std::chrono::seconds(5));
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::set<std::string> steps = {"register", "start", "send", "settings", "end", "unload"};
  if (argc != 3 || !steps.count(argv[2])) {
    std::fprintf(stderr, "usage: kit_finding DLL register|start|send|settings|end|unload\n");
    return 2;
  }
  dll = argv[1];
  step = argv[2];
  return RUN_ALL_TESTS();
}
