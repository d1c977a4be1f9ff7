// The settings window as the user sees it: one description of the window and
// its three controls. The window is built from it and the window tests check
// the real window against it. Free of windows.h: sizes are pixels, styles are
// named by what they look like.
#pragma once

#include <array>
#include <string>

namespace zt {

// Who the window names: the plug-in in its title and its maker's group after
// the group label. The plug-in that opens the window gives them.
struct MakerNames {
  const char* pluginName;
  const char* groupNumber;
};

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
  const char* text;              // text when created
  bool withGroupNumber = false;  // the maker's group number follows the text
};

// The title is the plug-in's name.
struct WindowDesign {
  int width, height;  // outer size; placed centred on the primary screen
};

inline constexpr WindowDesign kSettingsWindow{610, 184};

inline constexpr std::array<ControlDesign, 3> kSettingsControls{{
    {"标签2",
     ControlKind::Label,
     0,
     0,
     600,
     56,
     ControlBorder::ThinLine,
     {"", 48, 700, false},
     "官方群聊:",
     true},
    // Starts left of the client area on purpose: the design clips it there.
    {"标签1",
     ControlKind::Label,
     -8,
     64,
     264,
     80,
     ControlBorder::None,
     {"等线", 56, 700, true},
     "尾巴内容:"},
    {"编辑框1",
     ControlKind::EditBox,
     263,
     62,
     337,
     82,
     ControlBorder::Sunken,
     {"", 16, 400, false},
     ""},
}};

// What the control shows when created.
inline std::string ShownText(const ControlDesign& design, const MakerNames& maker) {
  std::string text = design.text;
  if (design.withGroupNumber) text += maker.groupNumber;
  return text;
}

}  // namespace zt
