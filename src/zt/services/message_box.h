// The standard message box, as the plug-in shows it to the user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct HWND__;  // a window handle (HWND) without pulling in windows.h

namespace zt {

// Shows `text` with style `style` (the MB_ flags) and returns the button
// pressed: OK 0, Cancel 1, Abort 2, Retry 3, Ignore 4, Yes 5, No 6; -1 when
// the box could not be shown or another button ended it. The title defaults
// to "信息：". Unless the style asks for a system-modal box (0x1000) the box
// is task-modal: the calling thread's top-level windows are disabled while it
// is up.
int ShowMessageBox(const std::string& text, uint32_t style,
                   const std::optional<std::string>& title = std::nullopt, HWND__* owner = nullptr);

}  // namespace zt
