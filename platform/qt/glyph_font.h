#pragma once
// The canvas font: "Courier New" 9.75 points, drawn from pre-rendered glyph
// masks straight into a Surface's pixels.
#include <QFont>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

class GlyphFont : public platform::Font {
 public:
  GlyphFont();
  void TextOut(Surface& s, int x, int y, std::string_view text, uint32_t colour) override;
  double TextWidth(std::string_view text) override;
  double TextHeight(std::string_view text) override;

  const QFont& Face() const { return font_; }
  int Step() const { return step_; }  // pixels from one character to the next

 private:
  // The inked pixels of a glyph: their place relative to the top-left
  // corner of the character cell, and their coverage (1-255).
  struct Ink {
    int16_t dx, dy;
    uint8_t alpha;
  };
  struct Glyph {
    int left = 0, top = 0, right = 0, bottom = 0;  // the inked box, right and bottom excluded
    std::vector<Ink> ink;
  };

  QFont font_;
  double advance_ = 0, height_ = 0;
  int step_ = 1;
  int reach_ = 0;  // how far any glyph reaches left of its cell
  std::array<Glyph, 256> glyphs_;
};
