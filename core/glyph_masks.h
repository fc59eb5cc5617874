#pragma once
// A fixed-pitch font as the 256 glyphs' coverage masks, blended into a
// Surface's pixels. Each platform layer renders the glyphs once with its own
// toolkit and hands over the coverage and the metrics; drawing and measuring
// are then the same everywhere.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

class GlyphMasks : public platform::Font {
 public:
  // The glyphs of the text, the first cell's top-left corner at (x, y); the
  // pixels between the inked ones stay as they were.
  void TextOut(Surface& s, int x, int y, std::string_view text, uint32_t colour) override;
  double TextWidth(std::string_view text) override;
  double TextHeight(std::string_view text) override;
  int Step() const { return step_; }  // pixels from one character cell to the next
  // The rows any glyph inks, from the top of its cell: above it when negative,
  // the bottom one excluded.
  int InkTop() const { return inkTop_; }
  int InkBottom() const { return inkBottom_; }

 protected:
  // The width of one character and the height of a line, as the font measures
  // them; every glyph is set again after it.
  void SetMetrics(double advance, double height);
  // A w x h image of coverage (0-255, row after row) of one glyph, whose pixel
  // (pad, pad) is the top-left corner of the character cell.
  void SetGlyph(unsigned char code, const uint8_t* coverage, int w, int h, int pad);

 private:
  struct Ink {
    int16_t dx, dy;  // from the cell's top-left corner
    uint8_t alpha;
  };
  struct Glyph {
    int left = 0, top = 0, right = 0, bottom = 0;  // the inked box, right and bottom excluded
    std::vector<Ink> ink;
  };

  double advance_ = 0, height_ = 0;
  int step_ = 1;
  int reach_ = 0;  // how far any glyph reaches left of its cell
  int inkTop_ = 0, inkBottom_ = 0;
  std::array<Glyph, 256> glyphs_;
};
