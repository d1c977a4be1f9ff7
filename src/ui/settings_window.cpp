/*
 * Runs one settings window from claim to close, its parts unwinding in reverse order.
 */
#include "ui/settings_window.h"

#include <windows.h>

#include "ui/modal_loop.h"
#include "ui/settings_form.h"
#include "ui/single_window.h"
#include "ui/window_class.h"

namespace zt {

namespace {

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  // An address inside this module finds its handle; the unchanged reference count leaves nothing
  // to release.
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&OpenSettingsWindow), &module);
  return module;
}

}  // namespace

int32_t OpenSettingsWindow(const MakerNames& maker) {
  SettingsWindowClaim claim;
  if (!claim.Claimed()) {
    BringSettingsWindowForward();
    return 0;
  }
  const HINSTANCE module = ThisModule();
  // Declared before the form, so destroyed after it: a class cannot be unregistered while its
  // window exists.
  WindowClass windowClass(module, SettingsForm::kClassName, &SettingsForm::Procedure);
  SettingsForm form(module, maker);
  claim.Publish(form.Handle());
  form.FillFromStore();
  form.Show();
  RunModalLoop(form.Open());
  return 0;
}

}  // namespace zt
