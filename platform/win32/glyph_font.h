#pragma once
// The canvas font: "Courier New" 9.75 points through CreateFont, each glyph
// drawn once by GDI and then blended into a Surface's pixels.
#include "core/glyph_masks.h"
#include "platform/platform.h"
#include "platform/win32/win.h"

class Win32GlyphFont : public platform::Font {
 public:
  Win32GlyphFont();
  ~Win32GlyphFont() override;
  Win32GlyphFont(const Win32GlyphFont&) = delete;
  Win32GlyphFont& operator=(const Win32GlyphFont&) = delete;

  void TextOut(Surface& s, int x, int y, std::string_view text, uint32_t colour) override;
  double TextWidth(std::string_view text) override;
  double TextHeight(std::string_view text) override;

  // The same face for the other controls that show it (the completion list).
  HFONT Handle() const { return font_; }

 private:
  HFONT font_;
  double advance_ = 0, height_ = 0;
  GlyphMasks masks_;
};
