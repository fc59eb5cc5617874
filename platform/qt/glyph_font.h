#pragma once
// The canvas font: "Courier New" 9.75 points, drawn from pre-rendered glyph
// masks straight into a Surface's pixels.
#include <QFont>

#include "core/glyph_masks.h"

class GlyphFont : public GlyphMasks {
 public:
  GlyphFont();
  const QFont& Face() const { return font_; }

 private:
  QFont font_;
};
