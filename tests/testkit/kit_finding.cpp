// A plug-in driven through the kit as its author's test drives it, up to one
// step, for findings_cases.py, which drives the workbench the same way and
// expects the same finding of both:
//   kit_finding DLL register|start|send|settings
// Each step first takes those before it, as the workbench reaches a stage.
// A finding fails the test with the kit's message; a crash, an abort, a
// hang or an end of the process ends it through the kit's guard.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "zt/testkit/plugin_under_test.h"

namespace {

std::string dll;
std::string step;

TEST(Finding, OfTheStep) {
  zt::testkit::PluginUnderTest plugin{dll};
  plugin.Register();
  if (step == "register") return;
  plugin.Start();
  if (step == "send") plugin.Send("你好");
  if (step == "settings") plugin.ControlPanel();
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::set<std::string> steps = {"register", "start", "send", "settings"};
  if (argc != 3 || !steps.count(argv[2])) {
    std::fprintf(stderr, "usage: kit_finding DLL register|start|send|settings\n");
    return 2;
  }
  dll = argv[1];
  step = argv[2];
  return RUN_ALL_TESTS();
}
