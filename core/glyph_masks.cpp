#include "core/glyph_masks.h"

#include <algorithm>
#include <cmath>

#include "core/surface.h"

void GlyphMasks::SetMetrics(double advance, double height) {
  advance_ = advance;
  height_ = height;
  step_ = std::max(1, static_cast<int>(std::lrint(advance)));
  reach_ = 0;  // the glyphs of this size come next
}

double GlyphMasks::TextWidth(std::string_view text) {
  return advance_ * static_cast<double>(text.size());
}

double GlyphMasks::TextHeight(std::string_view) {
  return height_;
}

void GlyphMasks::SetGlyph(unsigned char code, const uint8_t* coverage, int w, int h, int pad) {
  // Only the inked pixels are kept, so that drawing skips the empty ones.
  Glyph& g = glyphs_[code];
  g = Glyph{};
  g.left = g.top = w + h;
  g.right = g.bottom = -g.left;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t a = coverage[y * w + x];
      if (a == 0) continue;
      const int dx = x - pad, dy = y - pad;
      g.ink.push_back({static_cast<int16_t>(dx), static_cast<int16_t>(dy), a});
      g.left = std::min(g.left, dx), g.right = std::max(g.right, dx + 1);
      g.top = std::min(g.top, dy), g.bottom = std::max(g.bottom, dy + 1);
    }
  }
  reach_ = std::max(reach_, -g.left);
  if (!g.ink.empty()) {
    inkTop_ = std::min(inkTop_, g.top);
    inkBottom_ = std::max(inkBottom_, g.bottom);
  }
}

void GlyphMasks::TextOut(Surface& s, int x, int y, std::string_view text, uint32_t colour) {
  const int64_t w = s.Width();
  const Surface::Box clip = s.ClipBox();
  const int64_t cl = clip.left, ct = clip.top, cr = clip.right, cb = clip.bottom;
  // The box around the glyphs drawn, for the surface's damage.
  int64_t drawnLeft = cr, drawnTop = cb, drawnRight = cl, drawnBottom = ct;
  const uint32_t pixel = Surface::ToPixel(colour);
  const uint32_t srcRB = pixel & 0xFF00FF, srcG = pixel & 0x00FF00;
  uint32_t* bits = s.Bits();
  // 64-bit positions: a far-off origin or a very long text must not overflow.
  int64_t cellX = x;
  for (const char ch : text) {
    if (cellX - reach_ >= cr) break;
    const Glyph& gl = glyphs_[static_cast<unsigned char>(ch)];
    const int64_t gx = cellX, gy = y;
    cellX += step_;
    if (gl.ink.empty()) continue;
    // Most glyphs lie wholly inside; only the others test each pixel.
    const bool inside =
        gx + gl.left >= cl && gx + gl.right <= cr && gy + gl.top >= ct && gy + gl.bottom <= cb;
    if (!inside &&
        (gx + gl.right <= cl || gx + gl.left >= cr || gy + gl.bottom <= ct || gy + gl.top >= cb))
      continue;
    drawnLeft = std::min(drawnLeft, gx + gl.left), drawnRight = std::max(drawnRight, gx + gl.right);
    drawnTop = std::min(drawnTop, gy + gl.top), drawnBottom = std::max(drawnBottom, gy + gl.bottom);
    for (const Ink& k : gl.ink) {
      const int64_t px = gx + k.dx, py = gy + k.dy;
      if (!inside && (px < cl || px >= cr || py < ct || py >= cb)) continue;
      uint32_t& out = bits[py * w + px];
      // Coverage 0-255 as 0-256, red and blue blended in one multiply.
      const uint32_t a = k.alpha + (k.alpha >> 7), na = 256 - a, d = out;
      const uint32_t rb = (srcRB * a + (d & 0xFF00FF) * na) >> 8 & 0xFF00FF;
      const uint32_t g = (srcG * a + (d & 0x00FF00) * na) >> 8 & 0x00FF00;
      out = 0xFF000000u | rb | g;
    }
  }
  if (drawnLeft < drawnRight)
    s.AddDamage(Surface::Box{
        static_cast<int>(std::max(drawnLeft, cl)), static_cast<int>(std::max(drawnTop, ct)),
        static_cast<int>(std::min(drawnRight, cr)), static_cast<int>(std::min(drawnBottom, cb))});
}
