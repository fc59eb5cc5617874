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

// Controls and format characters are shown as Qt's text layout shows them
// (nothing, or the missing-glyph box); any other character is its glyph.
bool LaidOutByQt(char32_t u) {
  const QChar::Category c = QChar::category(u);
  return c == QChar::Other_Control || c == QChar::Other_Format;
}

}  // namespace

GlyphFont::GlyphFont() : font_("Courier New") {
  font_.setStyleHint(QFont::TypeWriter);
  font_.setPointSizeF(9.75);
  font_.setHintingPreference(QFont::PreferFullHinting);
  // A character the face lacks is its missing-glyph box all the same; without
  // this Qt would first ask fontconfig about every other face for it.
  font_.setStyleStrategy(QFont::NoFontMerging);

  QImage probe = Image96(1, 1);
  const QFontMetricsF fm(font_, &probe);
  SetMetrics(fm.horizontalAdvance(QStringLiteral("0")), fm.height());
  // The glyphs drawn by index: no text layout, so none of the hinted advances
  // that a layout works out and a lone glyph never uses.
  const QRawFont raw = QRawFont::fromFont(QFont(font_, &probe));
  QGlyphRun run;
  run.setRawFont(raw);
  run.setPositions({QPointF(0, 0)});
  const QPointF origin(kPad, kPad + fm.ascent());

  const int cellW = Step() + 2 * kPad;
  const int cellH = static_cast<int>(std::ceil(fm.height())) + 2 * kPad;
  std::vector<uint8_t> coverage(static_cast<size_t>(cellW) * cellH);
  // One cell and one painter for all the glyphs, the cell cleared for each.
  QImage img = Image96(cellW, cellH);
  QPainter p(&img);
  p.setFont(font_);
  p.setPen(Qt::black);
  for (int code = 0; code < 256; ++code) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(img.rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const char32_t u = cp1252::ToUnicode(static_cast<unsigned char>(code));
    if (LaidOutByQt(u)) {
      p.drawText(origin, QString::fromUcs4(&u, 1));
    } else {
      run.setGlyphIndexes(raw.glyphIndexesForString(QString::fromUcs4(&u, 1)));
      p.drawGlyphRun(origin, run);
    }
    for (int y = 0; y < cellH; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < cellW; ++x)
        coverage[y * cellW + x] = static_cast<uint8_t>(qAlpha(row[x]));
    }
    SetGlyph(static_cast<unsigned char>(code), coverage.data(), cellW, cellH, kPad);
  }
}
