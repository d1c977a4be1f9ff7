// The settings window itself: the frame, its two labels and the tail's edit
// box, whose every change goes to the tail store at once.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tail/tail_store.h"
#include "ui/gdi_font.h"
#include "ui/settings_layout.h"
#include "ui/window_notices.h"

namespace zt {

class SettingsForm {
 public:
  static constexpr const char* kClassName = "ZtSettingsWindow";
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // Makes the window and its controls, hidden and centred on the primary
  // screen. The class kClassName must be registered with Procedure.
  SettingsForm(HINSTANCE module, const MakerNames& maker);
  ~SettingsForm();
  SettingsForm(const SettingsForm&) = delete;
  SettingsForm& operator=(const SettingsForm&) = delete;

  HWND Handle() const { return window_; }
  // True from creation until the window is destroyed.
  const bool& Open() const { return open_; }

  // The created event: shows the stored tail, whole, and writes only the
  // empty key of a first use. A file that cannot be read, or no data
  // directory, leaves the box empty and read-only, and the user is told.
  void FillFromStore();
  void Show();

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls(HINSTANCE module, const MakerNames& maker);
  std::string BoxText() const;
  void SaveBoxText();
  void MakeReadOnly(const std::string& why);
  void PutIntoBox(const std::string& tail);
  void ShowChangedFile();
  void TellOfUnkeptCharacters();
  void TellIfLongerThanCarried(const std::string& tail);
  // Whether the window may go at the user's close: a change not kept yet is
  // tried once more, and when it still fails the user is asked.
  bool MayClose();

  HWND window_ = nullptr;
  HWND editBox_ = nullptr;
  std::vector<GdiFont> fonts_;  // outlive the controls: destroyed after the window
  bool open_ = false;
  bool filling_ = false;
  WindowNotices notices_;
  // What the file held when the window last read or wrote it.
  SeenTail seen_;
  // The last save failed, for `unsavedWhy_`, and the user was told.
  bool inUnsavedRun_ = false;
  TailSave unsavedWhy_ = TailSave::Kept;
  bool closing_ = false;     // the user is being asked as the window closes
  bool toldUnkept_ = false;  // of a character the file cannot keep, once per window
  bool toldLong_ = false;    // of a tail longer than a message carries, once per window
};

}  // namespace zt
