// The profile file pulled from under the hook between two messages: deleted,
// made read-only, replaced by a directory, emptied, locked, or its whole data
// directory gone. A file that cannot be read loads as no tail, so the body
// passes unchanged; one that can be read still gives its tail; and once the
// fault is undone the tail is back at the very next message.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "plugin_under_load.h"

namespace {

using loadtest::PluginUnderLoad;
using loadtest::Result;

struct Fault {
  const char* what;
  std::function<void(const PluginUnderLoad&)> apply;
  std::function<void(const PluginUnderLoad&)> undo;
  bool tailStillRead;
};

// A handle that shares nothing, held while the fault lasts.
HANDLE lockedFile = INVALID_HANDLE_VALUE;

const std::string kMovedAway = "-moved";

const Fault kFaults[] = {
    {"file deleted", [](const PluginUnderLoad& p) { DeleteFileA(p.ProfilePath().c_str()); },
     [](const PluginUnderLoad& p) { p.StoreTail("尾"); }, false},
    {"file made read-only",
     [](const PluginUnderLoad& p) {
       SetFileAttributesA(p.ProfilePath().c_str(), FILE_ATTRIBUTE_READONLY);
     },
     [](const PluginUnderLoad& p) {
       SetFileAttributesA(p.ProfilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
     },
     true},
    {"file replaced by a directory",
     [](const PluginUnderLoad& p) {
       DeleteFileA(p.ProfilePath().c_str());
       CreateDirectoryA(p.ProfilePath().c_str(), nullptr);
     },
     [](const PluginUnderLoad& p) {
       RemoveDirectoryA(p.ProfilePath().c_str());
       p.StoreTail("尾");
     },
     false},
    {"file emptied", [](const PluginUnderLoad& p) { zttest::PutFile(p.ProfilePath(), ""); },
     [](const PluginUnderLoad& p) { p.StoreTail("尾"); }, false},
    {"file locked by another handle",
     [](const PluginUnderLoad& p) {
       lockedFile = CreateFileA(p.ProfilePath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
       EXPECT_NE(lockedFile, INVALID_HANDLE_VALUE);
     },
     [](const PluginUnderLoad&) {
       CloseHandle(lockedFile);
       lockedFile = INVALID_HANDLE_VALUE;
     },
     false},
    {"data directory gone",
     [](const PluginUnderLoad& p) {
       MoveFileA(p.DataDirectory().c_str(), (p.DataDirectory() + kMovedAway).c_str());
     },
     [](const PluginUnderLoad& p) {
       MoveFileA((p.DataDirectory() + kMovedAway).c_str(), p.DataDirectory().c_str());
     },
     false},
};

TEST(ProfileFaults, BetweenTwoMessagesEachFaultGivesNoTailOrTheOldOneAndPassesWhenUndone) {
  PluginUnderLoad p;
  p.StoreTail("尾");
  ASSERT_EQ(p.Send("m"), Result("m\r\n尾"));
  for (const Fault& f : kFaults) {
    f.apply(p);
    EXPECT_EQ(p.Send("m"), Result(f.tailStillRead ? "m\r\n尾" : "m")) << f.what;
    EXPECT_EQ(p.Send(nullptr), f.tailStillRead ? Result("\r\n尾") : std::nullopt) << f.what;
    f.undo(p);
    EXPECT_EQ(p.Send("m"), Result("m\r\n尾")) << f.what << ", undone";
  }
}

// The same faults over and over, one message after each step, so a cached
// or half-released state from an earlier round would show in a later one.
TEST(ProfileFaults, HundredsOfRoundsOfFaultsBetweenMessages) {
  constexpr int kRounds = 200;
  PluginUnderLoad p;
  p.StoreTail("尾");
  int wrong = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (const Fault& f : kFaults) {
      const std::string body = "第" + std::to_string(round) + "轮";
      f.apply(p);
      if (p.Send(body.c_str()) != Result(f.tailStillRead ? body + "\r\n尾" : body)) ++wrong;
      f.undo(p);
      if (p.Send(body.c_str()) != Result(body + "\r\n尾")) ++wrong;
    }
  }
  std::printf("[load] %d rounds of %zu profile faults, one message after each step\n", kRounds,
              std::size(kFaults));
  EXPECT_EQ(wrong, 0);
}

}  // namespace
