// The canvas font: real metrics, glyphs on the column grid, blended into
// the surface and clipped at its edges.
#include "platform/qt/glyph_font.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <climits>
#include <cmath>
#include <random>
#include <string>

#include "core/surface.h"
#include "platform/qt/cp1252.h"
#include "settings/settings.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

class GlyphFontTest : public ::testing::Test {
 protected:
  static GlyphFont& Font() {
    static GlyphFont font;  // one set of masks for all the tests
    return font;
  }
  static Surface Blank(int w, int h, uint32_t colour = kWhite) {
    Surface s(w, h);
    s.FillBox(0, 0, w - 1, h - 1, colour);
    return s;
  }
  static int Changed(const Surface& s, uint32_t background, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += s.Pixel(x, y) != background;
    return n;
  }
};

TEST_F(GlyphFontTest, IsAFixedPitchFaceMeasuredByItsZero) {
  GlyphFont& f = Font();
  EXPECT_TRUE(QFontInfo(f.Face()).fixedPitch());
  EXPECT_EQ(f.Step(), std::lrint(f.TextWidth("0")));
  EXPECT_DOUBLE_EQ(f.TextWidth("Dim a$"), 6 * f.TextWidth("0"));
  EXPECT_DOUBLE_EQ(f.TextWidth(""), 0);
  EXPECT_GT(f.TextHeight("0"), f.TextWidth("0"));
}

TEST_F(GlyphFontTest, DrawsEachCharacterInItsCellWithoutBackground) {
  GlyphFont& f = Font();
  const int step = f.Step(), h = static_cast<int>(std::ceil(f.TextHeight("0")));
  Surface s = Blank(200, 60, kRed);
  f.TextOut(s, 40, 10, "H H", kBlue);
  // Ink only inside the row band, and only near the two letters' cells.
  EXPECT_EQ(Changed(s, kRed, 0, 0, 200, 10), 0);
  EXPECT_EQ(Changed(s, kRed, 0, 10 + h, 200, 60), 0);
  EXPECT_EQ(Changed(s, kRed, 0, 0, 40 - 2, 60), 0);
  EXPECT_EQ(Changed(s, kRed, 40 + step + 2, 0, 40 + 2 * step - 2, 60), 0);  // the space
  EXPECT_EQ(Changed(s, kRed, 40 + 3 * step + 2, 0, 200, 60), 0);
  // The third cell's H is the first one moved by two steps.
  int ink = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 38; x < 40 + step + 2; ++x) {
      EXPECT_EQ(s.Pixel(x, y), s.Pixel(x + 2 * step, y));
      ink += s.Pixel(x, y) != kRed;
    }
  EXPECT_GT(ink, 10);
}

TEST_F(GlyphFontTest, BlendsTowardTheTextColour) {
  GlyphFont& f = Font();
  Surface s = Blank(100, 40);
  const uint32_t colour = RGB(0, 128, 0);
  f.TextOut(s, 10, 10, "HHH", colour);
  int solid = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      const uint32_t p = s.Pixel(x, y);
      solid += p == colour;
      // Between white and the colour on every channel, and grey-green only.
      EXPECT_EQ(p & 0xFF, p >> 16 & 0xFF);
      EXPECT_GE(p >> 8 & 0xFF, 128u);
    }
  EXPECT_GE(solid, 3);  // the cross bars are fully covered
}

TEST_F(GlyphFontTest, ClippedTextMatchesTheSameTextDrawnWhole) {
  GlyphFont& f = Font();
  const std::string text = "Print \"Hello\"; W_g|";
  Surface whole = Blank(400, 80);
  f.TextOut(whole, 100, 30, text, 0);
  // The same text on a small surface whose corner sits at (ox, oy) of the big one.
  for (const auto& [ox, oy] : {std::pair{103, 33}, {60, 20}, {150, 40}, {100, 38}, {90, 25}}) {
    Surface part = Blank(40, 10);
    f.TextOut(part, 100 - ox, 30 - oy, text, 0);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x + ox, y + oy)) << ox << "," << oy;
  }
}

TEST_F(GlyphFontTest, HighCodesAreTheirWindows1252Characters) {
  GlyphFont& f = Font();
  Surface euro = Blank(30, 30), e = Blank(30, 30), q = Blank(30, 30);
  f.TextOut(euro, 5, 5, "\x80", 0);
  f.TextOut(e, 5, 5, "\xE9", 0);
  f.TextOut(q, 5, 5, "?", 0);
  EXPECT_GT(Changed(euro, kWhite, 0, 0, 30, 30), 5);
  EXPECT_GT(Changed(e, kWhite, 0, 0, 30, 30), 5);
  int differs = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) differs += euro.Pixel(x, y) != q.Pixel(x, y);
  EXPECT_GT(differs, 5);
}

TEST_F(GlyphFontTest, BadInputStaysInsideTheImage) {
  GlyphFont& f = Font();
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::string longLine(100000, 'W');
  Surface s = Blank(50, 20);
  Surface empty;
  for (const auto& [x, y] : {std::pair{0, 0},
                             {-1000000, 5},
                             {INT_MIN, INT_MIN},
                             {INT_MAX, 0},
                             {0, INT_MAX},
                             {-5, -7},
                             {45, 15},
                             {-800000, 0}}) {
    f.TextOut(s, x, y, longLine, 0);
    f.TextOut(s, x, y, all, 0);
    f.TextOut(empty, x, y, all, 0);
  }
  // A line that starts far left still shows its characters that reach the image.
  Surface far = Blank(50, 20);
  f.TextOut(far, -100000 * f.Step() + 30, 0, longLine + "WW", 0);
  EXPECT_GT(Changed(far, kWhite, 0, 0, 50, 20), 0);
}

TEST_F(GlyphFontTest, RandomTextOnSmallSurfacesIsClippedExactly) {
  // Each small surface is compared with a window of a big one that has room
  // for every glyph; writes outside the small one are left to the sanitizer.
  GlyphFont& f = Font();
  constexpr int kBeyond = 60, kMaxSide = 40, kRoom = kBeyond + 40;
  std::mt19937 rng(20240611);
  const auto uniform = [&rng](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  int inked = 0;  // surfaces that got ink: the clipping was really at work
  for (int i = 0; i < 20000; ++i) {
    const int w = uniform(0, kMaxSide), h = uniform(0, kMaxSide);
    const int x = uniform(-kBeyond, w + kBeyond), y = uniform(-kBeyond, h + kBeyond);
    std::string text(1, static_cast<char>(i % 256));  // every code, many times over
    for (int n = uniform(0, 5); n > 0; --n) text.push_back(static_cast<char>(uniform(0, 255)));
    const uint32_t background = static_cast<uint32_t>(uniform(0, 0xFFFFFF));
    const uint32_t colour = static_cast<uint32_t>(uniform(0, 0xFFFFFF));
    Surface small = Blank(w, h, background);
    Surface big = Blank(w + 2 * kRoom, h + 2 * kRoom, background);
    f.TextOut(small, x, y, text, colour);
    f.TextOut(big, x + kRoom, y + kRoom, text, colour);
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px)
        ASSERT_EQ(small.Pixel(px, py), big.Pixel(px + kRoom, py + kRoom))
            << "iteration " << i << ": " << w << "x" << h << " at " << x << "," << y;
    inked += w > 0 && h > 0 && Changed(small, background, 0, 0, w, h) > 0;
  }
  EXPECT_GT(inked, 600);
}

// Each glyph as Qt's text drawing gives the lone character in the canvas
// font, any face standing in for a missing one: what the masks must hold.
class TextDrawnFont : public GlyphMasks {
 public:
  TextDrawnFont() { SetPointSize(9.75); }

  void SetPointSize(double points) override {
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(points);
    font.setHintingPreference(QFont::PreferFullHinting);
    QImage probe = Image(1, 1);
    const QFontMetricsF fm(font, &probe);
    SetMetrics(fm.horizontalAdvance(QStringLiteral("0")), fm.height());
    const int pad = 4, w = Step() + 2 * pad, h = static_cast<int>(std::ceil(fm.height())) + 2 * pad;
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
    for (int code = 0; code < 256; ++code) {
      QImage img = Image(w, h);
      {
        QPainter p(&img);
        p.setFont(font);
        const char32_t u = cp1252::ToUnicode(static_cast<unsigned char>(code));
        p.drawText(QPointF(pad, pad + fm.ascent()), QString::fromUcs4(&u, 1));
      }
      for (int i = 0; i < w * h; ++i)
        coverage[i] = static_cast<uint8_t>(qAlpha(img.pixel(i % w, i / w)));
      SetGlyph(static_cast<unsigned char>(code), coverage.data(), w, h, pad);
    }
  }

 private:
  static QImage Image(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(3780);  // 96 dots per inch
    img.setDotsPerMeterY(3780);
    img.fill(Qt::transparent);
    return img;
  }
};

TEST_F(GlyphFontTest, EveryMaskIsTheCharacterAsQtDrawsItAsText) {
  GlyphFont& f = Font();
  TextDrawnFont want;
  ASSERT_EQ(f.Step(), want.Step());
  EXPECT_DOUBLE_EQ(f.TextHeight("0"), want.TextHeight("0"));
  for (int code = 0; code < 256; ++code) {
    const std::string text(1, static_cast<char>(code));
    Surface got = Blank(40, 40, kRed), expected = Blank(40, 40, kRed);
    f.TextOut(got, 12, 12, text, kBlue);
    want.TextOut(expected, 12, 12, text, kBlue);
    int differs = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) differs += got.Pixel(x, y) != expected.Pixel(x, y);
    EXPECT_EQ(differs, 0) << "code " << code;
  }
}

}  // namespace
