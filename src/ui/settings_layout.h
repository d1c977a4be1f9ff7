// The settings window as the user sees it: one description of the window and
// its three controls. The window is built from it and the window tests check
// the real window against it. Free of windows.h: sizes are pixels, styles are
// named by what they look like.
#pragma once

#include <array>
#include <cstddef>

#include "plugin/maker.h"

namespace zt {

namespace layout_detail {

// Compile-time concatenation of two literals, terminator kept once.
template <std::size_t A, std::size_t B>
constexpr std::array<char, A + B - 1> Join(const char (&a)[A], const char (&b)[B]) {
  std::array<char, A + B - 1> out{};
  for (std::size_t i = 0; i + 1 < A; ++i) out[i] = a[i];
  for (std::size_t i = 0; i < B; ++i) out[A - 1 + i] = b[i];
  return out;
}

inline constexpr auto kGroupLabelText = Join("官方群聊:", kMakerGroupNumber);

}  // namespace layout_detail

struct FontDesign {
  const char* face;  // "" leaves the face to the system
  int height;        // character height in pixels
  int weight;        // 400 normal, 700 bold
  bool italic;
};

// Labels show one centred line; the edit box is the multi-line tail editor.
enum class ControlKind { Label, EditBox };
enum class ControlBorder { None, ThinLine, Sunken };

struct ControlDesign {
  const char* name;  // the control's name in the window's design
  ControlKind kind;
  int left, top, width, height;  // relative to the client area
  ControlBorder border;
  FontDesign font;
  const char* text;  // text when created
};

struct WindowDesign {
  const char* title;
  int width, height;  // outer size; placed centred on the primary screen
};

inline constexpr WindowDesign kSettingsWindow{kPluginName, 610, 184};

inline constexpr std::array<ControlDesign, 3> kSettingsControls{{
    {"标签2", ControlKind::Label, 0, 0, 600, 56, ControlBorder::ThinLine,
     {"", 48, 700, false}, layout_detail::kGroupLabelText.data()},
    // Starts left of the client area on purpose: the design clips it there.
    {"标签1", ControlKind::Label, -8, 64, 264, 80, ControlBorder::None,
     {"等线", 56, 700, true}, "尾巴内容:"},
    {"编辑框1", ControlKind::EditBox, 263, 62, 337, 82, ControlBorder::Sunken,
     {"", 16, 400, false}, ""},
}};

}  // namespace zt
