#include "platform/qt/glyph_font.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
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

// Controls and format characters, which Qt's text layout shows its own way
// (nothing, or the missing-glyph box).
bool LaidOutByQt(char32_t u) {
  const QChar::Category c = QChar::category(u);
  return c == QChar::Other_Control || c == QChar::Other_Format;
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
  // A character the face has is drawn by index: no text layout, so none of
  // the hinted advances that a layout works out and a lone glyph never uses.
  const QRawFont raw = QRawFont::fromFont(QFont(font_, &probe));
  QGlyphRun run;
  run.setRawFont(raw);
  run.setPositions({QPointF(0, 0)});
  // Controls are laid out in a copy of the font that looks in no other face:
  // none is meant to draw them, and Qt would ask fontconfig about every face
  // on the machine for each one. A character the face lacks is still found
  // in another face by Qt's text drawing.
  QFont controls(font_);
  controls.setStyleStrategy(QFont::NoFontMerging);
  const QPointF origin(kPad, kPad + fm.ascent());

  const int cellW = Step() + 2 * kPad;
  const int cellH = static_cast<int>(std::ceil(fm.height())) + 2 * kPad;
  std::vector<uint8_t> coverage(static_cast<size_t>(cellW) * cellH);
  // One cell and one painter for all the glyphs, the cell cleared for each.
  QImage img = Image96(cellW, cellH);
  QPainter p(&img);
  p.setPen(Qt::black);
  for (int code = 0; code < 256; ++code) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(img.rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const char32_t u = cp1252::ToUnicode(static_cast<unsigned char>(code));
    const QString text = QString::fromUcs4(&u, 1);
    const quint32 glyph = raw.glyphIndexesForString(text).value(0);  // 0: the face lacks it
    if (!LaidOutByQt(u) && glyph != 0) {
      run.setGlyphIndexes({glyph});
      p.drawGlyphRun(origin, run);
    } else {
      p.setFont(LaidOutByQt(u) ? controls : font_);
      p.drawText(origin, text);
    }
    for (int y = 0; y < cellH; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < cellW; ++x)
        coverage[y * cellW + x] = static_cast<uint8_t>(qAlpha(row[x]));
    }
    SetGlyph(static_cast<unsigned char>(code), coverage.data(), cellW, cellH, kPad);
  }
}
