/*
 * Keeps a process-wide slot under one mutex, so that one opening holds the window and later ones
 * can find it.
 */
#include "ui/single_window.h"

#include <mutex>

namespace zt {

namespace {

std::mutex slotMutex;
bool slotTaken = false;
HWND openWindow = nullptr;

}  // namespace

SettingsWindowClaim::SettingsWindowClaim() {
  std::lock_guard<std::mutex> lock(slotMutex);
  // The first caller finds the slot free and claims it; a second finds it taken, and setting it
  // again changes nothing.
  claimed_ = !slotTaken;
  slotTaken = true;
}

SettingsWindowClaim::~SettingsWindowClaim() {
  // A refused claim must leave the slot to its holder.
  if (!claimed_) return;
  std::lock_guard<std::mutex> lock(slotMutex);
  slotTaken = false;
  openWindow = nullptr;
}

void SettingsWindowClaim::Publish(HWND window) {
  std::lock_guard<std::mutex> lock(slotMutex);
  openWindow = window;
}

void BringSettingsWindowForward() {
  HWND window;
  {
    std::lock_guard<std::mutex> lock(slotMutex);
    window = openWindow;
  }
  // Outside the lock: both calls may wait for the window's own thread.
  if (!window) return;
  if (IsIconic(window)) {
    ShowWindow(window, SW_RESTORE);
  } else {
    SetForegroundWindow(window);
  }
}

}  // namespace zt
