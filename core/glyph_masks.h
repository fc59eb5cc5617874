#pragma once
// The 256 glyphs of a fixed-pitch font as coverage masks, blended into a
// Surface's pixels. A platform layer renders each glyph once with its own
// toolkit and hands the coverage over; drawing is then the same everywhere.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class Surface;

class GlyphMasks {
 public:
  // Pixels from one character cell to the next.
  void SetStep(int step) { step_ = step > 0 ? step : 1; }
  int Step() const { return step_; }
  // A w x h image of coverage (0-255, row after row) of one glyph, whose pixel
  // (pad, pad) is the top-left corner of the character cell.
  void SetGlyph(unsigned char code, const uint8_t* coverage, int w, int h, int pad);
  // The glyphs of the text, the first cell's top-left corner at (x, y); the
  // pixels between the inked ones stay as they were.
  void Draw(Surface& s, int x, int y, std::string_view text, uint32_t colour) const;

 private:
  struct Ink {
    int16_t dx, dy;  // from the cell's top-left corner
    uint8_t alpha;
  };
  struct Glyph {
    int left = 0, top = 0, right = 0, bottom = 0;  // the inked box, right and bottom excluded
    std::vector<Ink> ink;
  };

  int step_ = 1;
  int reach_ = 0;  // how far any glyph reaches left of its cell
  std::array<Glyph, 256> glyphs_;
};
