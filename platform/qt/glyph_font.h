#pragma once
// The canvas font: "Courier New" 9.75 points, drawn from pre-rendered glyph
// masks straight into a Surface's pixels.
#include <QFont>

#include "core/glyph_masks.h"
#include "platform/platform.h"

class GlyphFont : public platform::Font {
 public:
  GlyphFont();
  void TextOut(Surface& s, int x, int y, std::string_view text, uint32_t colour) override;
  double TextWidth(std::string_view text) override;
  double TextHeight(std::string_view text) override;

  const QFont& Face() const { return font_; }
  int Step() const { return masks_.Step(); }  // pixels from one character to the next

 private:
  QFont font_;
  double advance_ = 0, height_ = 0;
  GlyphMasks masks_;
};
