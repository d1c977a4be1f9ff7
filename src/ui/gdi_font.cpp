#include "ui/gdi_font.h"

#include <utility>

namespace zt {

GdiFont::GdiFont(const FontDesign& design)
    // A negative height asks for the character height rather than the cell's.
    : font_(CreateFontA(-design.height, 0, 0, 0, design.weight, design.italic, FALSE, FALSE,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                        DEFAULT_PITCH, design.face)) {}

GdiFont::~GdiFont() {
  if (font_) DeleteObject(font_);
}

GdiFont::GdiFont(GdiFont&& other) noexcept : font_(std::exchange(other.font_, nullptr)) {}

}  // namespace zt
