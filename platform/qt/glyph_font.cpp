#include "platform/qt/glyph_font.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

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
  font_.setHintingPreference(QFont::PreferFullHinting);
  SetPointSize(kPoints);
}

void GlyphFont::SetPointSize(double points) {
  font_.setPointSizeF(points);
  QImage probe = Image96(1, 1);
  const QFontMetricsF fm(font_, &probe);
  SetMetrics(fm.horizontalAdvance(QStringLiteral("0")), fm.height());

  const int cellW = Step() + 2 * kPad;
  const int cellH = static_cast<int>(std::ceil(fm.height())) + 2 * kPad;
  std::vector<uint8_t> coverage(static_cast<size_t>(cellW) * cellH);
  for (int code = 0; code < 256; ++code) {
    QImage img = Image96(cellW, cellH);
    {
      QPainter p(&img);
      p.setFont(font_);
      p.setPen(Qt::black);
      const char32_t u = cp1252::ToUnicode(static_cast<unsigned char>(code));
      p.drawText(QPointF(kPad, kPad + fm.ascent()), QString::fromUcs4(&u, 1));
    }
    for (int y = 0; y < cellH; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < cellW; ++x)
        coverage[y * cellW + x] = static_cast<uint8_t>(qAlpha(row[x]));
    }
    SetGlyph(static_cast<unsigned char>(code), coverage.data(), cellW, cellH, kPad);
  }
}
