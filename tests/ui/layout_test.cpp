// The real window against its design: frame, placement, the three controls'
// places, styles, fonts and colours.
#include <string>
#include <vector>

#include "plugin/maker.h"
#include "ui/settings_layout.h"
#include "window_fixture.h"

namespace uitest {
namespace {

using LayoutTest = WindowTest;

// Passed to ShownText so that the expected label texts are built from the same names the plugin is
// compiled with.
constexpr zt::MakerNames kMaker{zt::kPluginName, zt::kMakerGroupNumber};

// A snapshot of one child window, taken while enumerating; the text does not follow later changes.
struct Child {
  HWND window;
  std::string className;
  std::string text;
};

// The LPARAM carries the address of the caller's vector. Returning TRUE keeps the enumeration
// going to the last child. The buffer cuts class names at 31 characters, which leaves "Edit" and
// "Static" whole.
BOOL CALLBACK CollectChild(HWND window, LPARAM out) {
  char className[32] = {};
  GetClassNameA(window, className, sizeof className);
  reinterpret_cast<std::vector<Child>*>(out)->push_back({window, className, WindowText(window)});
  return TRUE;
}

// EnumChildWindows returns only after the last callback, so handing out the address of a local
// vector works. It also descends into children of children, so a nested control would raise the
// count that the tests compare with the design.
std::vector<Child> ChildrenOf(HWND window) {
  std::vector<Child> children;
  EnumChildWindows(window, &CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

// The control of the window that the design entry describes.
HWND ControlFor(const std::vector<Child>& children, const zt::ControlDesign& design) {
  // The first edit control matches by class alone, so this tells controls apart only while the
  // design has one edit box. Labels share the class Static and need their text compared as well; a
  // label with a wrong text is therefore reported as not found.
  for (const Child& c : children) {
    const bool isEdit = c.className == "Edit";
    if (design.kind == zt::ControlKind::EditBox && isEdit) return c.window;
    if (design.kind == zt::ControlKind::Label && c.className == "Static" &&
        c.text == zt::ShownText(design, kMaker)) {
      return c.window;
    }
  }
  return nullptr;
}

// GetWindowRect gives screen coordinates, while the design counts from the parent's client area.
// Mapping with a count of 2 treats the RECT as its two corner points: with the client area
// starting at x 300, a control at screen x 310 comes out at 10.
RECT RectInParent(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(LayoutTest, FrameIsFixedCentredAndOwnerless) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());

  RECT r;
  GetWindowRect(window_, &r);
  EXPECT_EQ(r.right - r.left, 610);
  EXPECT_EQ(r.bottom - r.top, 184);
  // Integer division as in 1024 by 768: left is (1024 - 610) / 2 = 207 and top is (768 - 184) / 2
  // = 292. The whole screen counts, not the work area beside the taskbar.
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 610) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 184) / 2);

  const LONG style = GetWindowLongA(window_, GWL_STYLE);
  // WS_CAPTION is made of two bits, one of them WS_BORDER, so a plain truth test would pass for a
  // window with a border and no title bar.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME) << "not resizable";
  EXPECT_FALSE(style & WS_CHILD);
  EXPECT_TRUE(style & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetWindow(window_, GW_OWNER), nullptr);
  // A window class may name a system colour in place of a brush handle, given as the colour's
  // index plus one.
  EXPECT_EQ(GetClassLongPtrA(window_, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
}

TEST_F(LayoutTest, ControlsStandWhereTheDesignPutsThemWithTheirStylesAndFonts) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  const std::vector<Child> children = ChildrenOf(window_);
  // The loop below looks up only designed controls; the count is what catches an extra one.
  EXPECT_EQ(children.size(), zt::kSettingsControls.size());

  for (const zt::ControlDesign& design : zt::kSettingsControls) {
    SCOPED_TRACE(design.name);
    HWND control = ControlFor(children, design);
    ASSERT_NE(control, nullptr);

    const RECT r = RectInParent(control);
    EXPECT_EQ(r.left, design.left);
    EXPECT_EQ(r.top, design.top);
    EXPECT_EQ(r.right - r.left, design.width);
    EXPECT_EQ(r.bottom - r.top, design.height);

    const LONG style = GetWindowLongA(control, GWL_STYLE);
    const LONG exStyle = GetWindowLongA(control, GWL_EXSTYLE);
    // The mask leaves a bit value, not 1, so it is turned into a bool before comparing. Each
    // border kind is checked both ways: present where designed, absent elsewhere.
    EXPECT_EQ(static_cast<bool>(style & WS_BORDER), design.border == zt::ControlBorder::ThinLine);
    EXPECT_EQ(static_cast<bool>(exStyle & WS_EX_CLIENTEDGE),
              design.border == zt::ControlBorder::Sunken);
    EXPECT_FALSE(style & (WS_VSCROLL | WS_HSCROLL));
    if (design.kind == zt::ControlKind::Label) {
      // The low bits of a static control's style hold a number, not separate flags, so they are
      // masked out and compared whole.
      EXPECT_EQ(style & SS_TYPEMASK, SS_CENTER);
      EXPECT_TRUE(style & SS_CENTERIMAGE) << "vertically centred on one line";
    } else {
      EXPECT_TRUE(style & ES_MULTILINE);
      EXPECT_TRUE(style & ES_WANTRETURN);
      EXPECT_TRUE(style & ES_AUTOVSCROLL);
      EXPECT_FALSE(style & ES_AUTOHSCROLL) << "long lines wrap";
      EXPECT_FALSE(style & (ES_READONLY | ES_PASSWORD | ES_UPPERCASE | ES_LOWERCASE));
      // Left alignment is the value 0 and has no bit of its own; it shows only in the absence of
      // the other two.
      EXPECT_EQ(style & (ES_CENTER | ES_RIGHT), 0);
    }

    LOGFONTA font{};
    auto handle = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    ASSERT_NE(handle, nullptr);
    // GetObjectA returns the number of bytes it filled in, so anything but the full size means the
    // fields below cannot be relied on.
    ASSERT_EQ(GetObjectA(handle, sizeof font, &font), static_cast<int>(sizeof font));
    // A negative lfHeight asks for character height: a design height of 16 must be stored as -16.
    EXPECT_EQ(font.lfHeight, -design.font.height) << "character height, not cell height";
    EXPECT_EQ(font.lfWeight, design.font.weight);
    EXPECT_EQ(font.lfItalic != 0, design.font.italic);
    EXPECT_STREQ(font.lfFaceName, design.font.face);
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(font.lfPitchAndFamily, DEFAULT_PITCH);
  }
}

TEST_F(LayoutTest, LabelsReadAsDesignedInBlackOnButtonFaceAndTheBoxOnWhite) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  const std::vector<Child> children = ChildrenOf(window_);
  std::vector<std::string> labels;
  for (const Child& c : children) {
    if (c.className == "Static") labels.push_back(c.text);
  }
  // The comparison includes the order in which the labels are enumerated.
  EXPECT_EQ(labels, (std::vector<std::string>{"官方群聊:123456789", "尾巴内容:"}));

  HDC dc = CreateCompatibleDC(nullptr);
  for (const zt::ControlDesign& design : zt::kSettingsControls) {
    SCOPED_TRACE(design.name);
    HWND control = ControlFor(children, design);
    ASSERT_NE(control, nullptr);
    const bool label = design.kind == zt::ControlKind::Label;
    // Two marker colours that differ from the expected ones. If the window left the device context
    // alone, the checks below would read these back and fail.
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    // Sends the window the question a control asks its parent before painting. The answer is the
    // brush for the background, while the text colours are set on the device context, so both are
    // checked.
    LRESULT brush = SendMessageA(window_, label ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                 reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    LOGBRUSH lb{};
    ASSERT_NE(GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof lb, &lb), 0);
    const COLORREF background = label ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255);
    EXPECT_EQ(lb.lbColor, background);
    EXPECT_EQ(GetBkColor(dc), background);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  }
  DeleteDC(dc);
}

}  // namespace
}  // namespace uitest
