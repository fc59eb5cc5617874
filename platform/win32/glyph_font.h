#pragma once
// The canvas font: "Courier New", 9.75 points unless zoomed, through
// CreateFont, each glyph drawn once by GDI and then blended into a Surface's pixels.
#include "core/glyph_masks.h"
#include "platform/win32/win.h"

class Win32GlyphFont : public GlyphMasks {
 public:
  Win32GlyphFont();
  ~Win32GlyphFont() override;
  Win32GlyphFont(const Win32GlyphFont&) = delete;
  Win32GlyphFont& operator=(const Win32GlyphFont&) = delete;

  // Renders the glyphs again at that size.
  void SetPointSize(double points) override;
  // The face at the design size for the other controls that show it (the completion list).
  HFONT Handle() const { return font_; }

 private:
  HFONT font_;
};
