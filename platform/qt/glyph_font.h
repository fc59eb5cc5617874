#pragma once
// The canvas font: "Courier New", 9.75 points unless zoomed, drawn from
// pre-rendered glyph masks straight into a Surface's pixels.
#include <QFont>

#include "core/glyph_masks.h"

class GlyphFont : public GlyphMasks {
 public:
  GlyphFont();
  const QFont& Face() const { return font_; }
  // Renders the glyphs again at that size.
  void SetPointSize(double points) override;

 private:
  QFont font_;
};
