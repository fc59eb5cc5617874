#include "platform/qt/glyph_font.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/surface.h"
#include "platform/qt/cp1252.h"

namespace {

// The editor's sizes are pixels at 96 dots per inch, whatever the screen says.
constexpr int kDotsPerMeter96 = 3780;
// Room around a cell for glyphs that ink outside their advance.
constexpr int kPad = 4;

QImage Image96(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.setDotsPerMeterX(kDotsPerMeter96);
  img.setDotsPerMeterY(kDotsPerMeter96);
  img.fill(Qt::transparent);
  return img;
}

}  // namespace

GlyphFont::GlyphFont() : font_("Courier New") {
  font_.setStyleHint(QFont::TypeWriter);
  font_.setPointSizeF(9.75);
  font_.setHintingPreference(QFont::PreferFullHinting);

  QImage probe = Image96(1, 1);
  const QFontMetricsF fm(font_, &probe);
  advance_ = fm.horizontalAdvance(QStringLiteral("0"));
  height_ = fm.height();
  step_ = std::max(1, static_cast<int>(std::lrint(advance_)));

  const int cellW = step_ + 2 * kPad;
  const int cellH = static_cast<int>(std::ceil(height_)) + 2 * kPad;
  for (int code = 0; code < 256; ++code) {
    QImage img = Image96(cellW, cellH);
    {
      QPainter p(&img);
      p.setFont(font_);
      p.setPen(Qt::black);
      const char32_t u = cp1252::ToUnicode(static_cast<unsigned char>(code));
      p.drawText(QPointF(kPad, kPad + fm.ascent()), QString::fromUcs4(&u, 1));
    }
    // Keep only the inked pixels, so that drawing skips the empty ones.
    Glyph& g = glyphs_[code];
    g.left = g.top = cellW + cellH;
    g.right = g.bottom = -g.left;
    for (int y = 0; y < cellH; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < cellW; ++x) {
        const int a = qAlpha(row[x]);
        if (a == 0) continue;
        const int dx = x - kPad, dy = y - kPad;
        g.ink.push_back(
            {static_cast<int16_t>(dx), static_cast<int16_t>(dy), static_cast<uint8_t>(a)});
        g.left = std::min(g.left, dx), g.right = std::max(g.right, dx + 1);
        g.top = std::min(g.top, dy), g.bottom = std::max(g.bottom, dy + 1);
      }
    }
    reach_ = std::max(reach_, -g.left);
  }
}

void GlyphFont::TextOut(Surface& s, int x, int y, std::string_view text, uint32_t colour) {
  const int64_t w = s.Width(), h = s.Height();
  const uint32_t pixel = Surface::ToPixel(colour);
  const uint32_t srcRB = pixel & 0xFF00FF, srcG = pixel & 0x00FF00;
  uint32_t* bits = s.Bits();
  // 64-bit positions: a far-off origin or a very long text must not overflow.
  int64_t cellX = x;
  for (const char ch : text) {
    if (cellX - reach_ >= w) break;
    const Glyph& gl = glyphs_[static_cast<unsigned char>(ch)];
    const int64_t gx = cellX, gy = y;
    cellX += step_;
    if (gl.ink.empty()) continue;
    // Most glyphs lie wholly inside; only the others test each pixel.
    const bool inside =
        gx + gl.left >= 0 && gx + gl.right <= w && gy + gl.top >= 0 && gy + gl.bottom <= h;
    if (!inside &&
        (gx + gl.right <= 0 || gx + gl.left >= w || gy + gl.bottom <= 0 || gy + gl.top >= h))
      continue;
    for (const Ink& k : gl.ink) {
      const int64_t px = gx + k.dx, py = gy + k.dy;
      if (!inside && (px < 0 || px >= w || py < 0 || py >= h)) continue;
      uint32_t& out = bits[py * w + px];
      // Coverage 0-255 as 0-256, red and blue blended in one multiply.
      const uint32_t a = k.alpha + (k.alpha >> 7), na = 256 - a, d = out;
      const uint32_t rb = (srcRB * a + (d & 0xFF00FF) * na) >> 8 & 0xFF00FF;
      const uint32_t g = (srcG * a + (d & 0x00FF00) * na) >> 8 & 0x00FF00;
      out = 0xFF000000u | rb | g;
    }
  }
}

double GlyphFont::TextWidth(std::string_view text) {
  return advance_ * static_cast<double>(text.size());
}

double GlyphFont::TextHeight(std::string_view) {
  return height_;
}
