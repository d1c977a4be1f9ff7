// A GDI font owned for the lifetime of the windows that use it.
#pragma once

#include <windows.h>

#include "ui/settings_layout.h"

namespace zt {

class GdiFont {
 public:
  explicit GdiFont(const FontDesign& design);
  ~GdiFont();
  GdiFont(GdiFont&& other) noexcept;
  GdiFont& operator=(GdiFont&&) = delete;
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;

  HFONT Handle() const { return font_; }

 private:
  HFONT font_;
};

}  // namespace zt
