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
    // Keep only the inked box, so that drawing skips the empty margins.
    int x0 = cellW, y0 = cellH, x1 = -1, y1 = -1;
    for (int y = 0; y < cellH; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < cellW; ++x)
        if (qAlpha(row[x])) {
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) continue;
    Glyph& g = glyphs_[code];
    g.left = x0 - kPad;
    g.top = y0 - kPad;
    g.width = x1 - x0 + 1;
    g.height = y1 - y0 + 1;
    g.alpha.reserve(static_cast<size_t>(g.width) * g.height);
    for (int y = y0; y <= y1; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = x0; x <= x1; ++x) g.alpha.push_back(static_cast<uint8_t>(qAlpha(row[x])));
    }
    reach_ = std::max(reach_, -g.left);
  }
}

void GlyphFont::TextOut(Surface& s, int x, int y, std::string_view text, uint32_t colour) {
  const int64_t w = s.Width(), h = s.Height();
  const uint32_t pixel = Surface::ToPixel(colour);
  const uint32_t r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
  uint32_t* bits = s.Bits();
  // 64-bit positions: a far-off origin or a very long text must not overflow.
  int64_t cellX = x;
  for (const char ch : text) {
    if (cellX - reach_ >= w) break;
    const Glyph& gl = glyphs_[static_cast<unsigned char>(ch)];
    const int64_t gx = cellX + gl.left, gy = int64_t{y} + gl.top;
    cellX += step_;
    const int64_t cx0 = std::max<int64_t>(gx, 0), cx1 = std::min<int64_t>(gx + gl.width, w);
    const int64_t cy0 = std::max<int64_t>(gy, 0), cy1 = std::min<int64_t>(gy + gl.height, h);
    if (cx0 >= cx1 || cy0 >= cy1) continue;
    const int64_t n = cx1 - cx0;
    for (int64_t py = cy0; py < cy1; ++py) {
      const uint8_t* mask = gl.alpha.data() + (py - gy) * gl.width + (cx0 - gx);
      uint32_t* out = bits + py * w + cx0;
      for (int64_t i = 0; i < n; ++i) {
        const uint32_t a = mask[i];
        if (a == 0) continue;
        if (a == 255) {
          out[i] = pixel;
          continue;
        }
        const uint32_t d = out[i], na = 255 - a;
        const uint32_t nr = (r * a + (d >> 16 & 0xFF) * na + 127) / 255;
        const uint32_t ng = (g * a + (d >> 8 & 0xFF) * na + 127) / 255;
        const uint32_t nb = (b * a + (d & 0xFF) * na + 127) / 255;
        out[i] = 0xFF000000u | nr << 16 | ng << 8 | nb;
      }
    }
  }
}

double GlyphFont::TextWidth(std::string_view text) {
  return advance_ * static_cast<double>(text.size());
}

double GlyphFont::TextHeight(std::string_view) {
  return height_;
}
