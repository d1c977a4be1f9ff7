// One plug-in per test, loaded and enabled by our host with a fresh data
// directory, so every test starts from its own profile file.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "panel_thread.h"
#include "tail_profile.h"
#include "testhost/fake_host.h"
#include "testhost/plugin_library.h"

namespace uitest {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // One outgoing message through _OnPluginMessage; "<null>" for a null result.
  std::string Send(const char* body) const;

  DataDirectory data_;
  zthost::FakeHost host_;
  zthost::PluginLibrary plugin_;
};

// The window's edit box, the one child of class Edit.
HWND EditBoxOf(HWND window);
std::string TextOf(HWND window);
// Types the text into the box as keystrokes would arrive: one character
// message each, CR for the Enter key.
void Type(HWND editBox, const std::wstring& keys);
void MoveCaretToEnd(HWND editBox);

}  // namespace uitest
