/*
 * Checks the editor's scrollbar from its layout down to the picture it is drawn with. The painting
 * tests load a number of one-letter lines, draw, and read back both the layout values and single
 * pixels of the canvas. Drawing is what computes the layout, so it has to follow each load. The
 * values outlive a document that shrinks until it fits, which is why the table of wheel steps
 * takes a new editor for each case. The last tests decode the skin and compare it with a computed
 * outline, then spoil fresh copies of its bytes to see the reader refuse them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor_fixture.h"
#include "render/scrollbar_skin.h"

namespace S = modSettings;

namespace {

// Besides being the grid's colour, white marks the transparent pixels of the track's caps, and
// magenta those of the thumb.
constexpr uint32_t kWhite = RGB(255, 255, 255), kMagenta = RGB(255, 0, 255);
// The track's grey in each of its 16 columns, from left to right.
constexpr int kRamp[16] = {219, 216, 213, 210, 208, 204, 201, 197,
                           194, 191, 187, 185, 182, 179, 177, 178};
constexpr uint32_t Grey(int n) {
  return RGB(n, n, n);
}

// The window as shown (801 x 416, LineHeight 16) holding n lines.
void Show(TestEditor& ed, int n) {
  // 416 / 16 = 26 lines fit, so a document of n lines can travel n - 26 of them, and one of 26 or
  // fewer none.
  ed.Start();
  ed.form.SearchLine.clear();
  ed.Load(std::vector<std::string>(n, "x"));
  ed.form.DrawBOX();
}

class Scrollbar : public ::testing::Test {
 protected:
  TestEditor ed;
  frmMain& f = ed.form;

  // The member hides the free function of the same name, hence the leading colons.
  void Show(int n) { ::Show(ed, n); }
  // The middle column of the scrollbar, which the skin fills wherever it is opaque.
  uint32_t Mid(int y) const { return f.pc.Pixel(f.BoxWidth - 8, y); }
};

TEST_F(Scrollbar, ThumbAndRatioFollowTheDocumentHeight) {
  // Track and thumb lengths share the 400 rows above the corner button: 292 + 108, 22 + 378, 383 +
  // 17. The thumb is its body B plus two halves of 8 rows, in whole pixels: 91.84 + 16 gives 108.
  // The ratio is lines per pixel, 74 / 292 for 100 lines.
  struct Case {
    int lines, trackLen, thumbLen;
    double ratio;
    int thumbEnd;  // last pixel row of the thumb with ThumbPos 0
  } cases[] = {
      {100, 292, 108, 74.0 / 292, 106},   // B = 91.84
      {27, 22, 378, 1.0 / 22, 376},       // B = 361.78
      {2000, 383, 17, 1974.0 / 383, 16},  // B raised to 1
  };
  for (const Case& c : cases) {
    Show(c.lines);
    EXPECT_EQ(f.TrackLen, c.trackLen) << c.lines;
    EXPECT_EQ(f.ThumbLen, c.thumbLen) << c.lines;
    EXPECT_DOUBLE_EQ(f.ScrollRatio, c.ratio) << c.lines;
    EXPECT_DOUBLE_EQ(f.TrackLen * f.ScrollRatio, c.lines - 26);
    // The rows at either end are left out because the thumb's outline is lighter than its body.
    for (int y = 4; y <= c.thumbEnd - 4; ++y) ASSERT_EQ(Mid(y), Grey(121)) << c.lines << " y " << y;
    EXPECT_EQ(Mid(c.thumbEnd + 1), Grey(kRamp[8])) << c.lines;
  }
}

TEST_F(Scrollbar, ThumbSitsAtThumbPos) {
  Show(100);
  // 30 notches of three lines ask for 90, and the travel of 74 stops them. The thumb then stands
  // at 74 / (74 / 292) = 292, the full track length.
  int16_t toEnd = -30;
  f.ScrollUpDown(toEnd);
  EXPECT_EQ(f.TopLine, 74);
  EXPECT_DOUBLE_EQ(f.ThumbPos, 292);
  // Top half from 292, body 300 to 391, bottom half 391 to 398; then the corner.
  EXPECT_EQ(Mid(291), Grey(kRamp[8]));
  for (int y = 296; y <= 395; ++y) ASSERT_EQ(Mid(y), Grey(121)) << y;
  EXPECT_EQ(Mid(399), Grey(kRamp[8]));
}

TEST_F(Scrollbar, ADocumentThatFitsGetsTrackAndCornerButNoThumb) {
  Show(26);
  EXPECT_EQ(f.TrackLen, 0);
  EXPECT_EQ(f.ThumbLen, 0);
  EXPECT_EQ(f.ScrollRatio, 0);
  // Grey 121 is the thumb's own colour, which the track's ramp does not contain, so its absence
  // proves that no thumb was drawn.
  for (int y = 0; y < 400; ++y) ASSERT_NE(Mid(y), Grey(121)) << y;
  // The track body stretched down the column, each column its ramp grey.
  for (int y : {16, 200, 367})
    for (int c = 0; c < 16; ++c) EXPECT_EQ(f.pc.Pixel(785 + c, y), Grey(kRamp[c])) << y;
  EXPECT_EQ(Mid(408), Grey(121));  // the corner button
  EXPECT_EQ(Mid(415), RGB(165, 165, 165));

  // Once laid out, the values stay when the document shrinks to fit.
  Show(100);
  ed.Load(std::vector<std::string>(26, "x"));
  f.DrawBOX();
  EXPECT_EQ(f.TrackLen, 292);
  EXPECT_EQ(f.ThumbLen, 108);
}

TEST_F(Scrollbar, PixelsOutsideTheRoundedOutlineShowWhatLiesBeneath) {
  ed.Start();
  f.SearchLine.clear();
  ed.Load(std::vector<std::string>(26, "x"));
  f.CurY = f.scOCYP = 25;  // line 25's frame runs along y = 400 under the corner
  f.UnSelect();
  f.DrawBOX();
  EXPECT_EQ(f.pc.Pixel(785, 0), S::clrStripe);  // line 0, white around the top cap
  // The cap is rounded over its first five rows; from row 5 on it is opaque out to column 0.
  EXPECT_EQ(f.pc.Pixel(785, 5), Grey(kRamp[0]));
  EXPECT_EQ(f.pc.Pixel(785, 399), S::clrStripe);    // line 24, around the bottom cap
  EXPECT_EQ(f.pc.Pixel(785, 400), S::clrCurFrame);  // magenta around the corner button
  // Column 5 is the first opaque one in the button's top row, so its outline begins here.
  EXPECT_EQ(f.pc.Pixel(790, 400), Grey(165));
}

TEST_F(Scrollbar, ACanvasWithoutWidthOrHeightIsLeftAlone) {
  Show(100);
  for (auto [w, h] : {std::pair{0, 416}, {801, 0}}) {
    // A colour no part of the bar uses, and below it values no layout here gives, so a partial
    // draw or a recalculation would show.
    f.pc.FillBox(0, 0, 800, 415, RGB(1, 2, 3));
    f.TrackLen = f.ThumbLen = 5;
    f.ScrollRatio = 0.5;
    f.BoxWidth = w;
    f.BoxHeight = h;
    f.DrawScrolls();
    EXPECT_EQ(f.TrackLen, 5);
    EXPECT_EQ(f.ThumbLen, 5);
    EXPECT_EQ(f.ScrollRatio, 0.5);
    EXPECT_EQ(f.pc.Pixel(793, 8), RGB(1, 2, 3));
    EXPECT_EQ(f.pc.Pixel(793, 408), RGB(1, 2, 3));
  }
}

TEST(ScrollUpDown, MovesThreeLinesANotchWithinTheTravel) {
  // A positive W scrolls up. From 10, two notches up give 10 - 6 = 4; from 73, one down gives 76,
  // held at 74. The large values need arithmetic wider than 16 bits: 20000 notches are 60000
  // lines, and INT16_MIN cannot even be negated within its type.
  struct Case {
    int lines, top;
    int16_t W;
    int expected;
  } cases[] = {
      {100, 2, 1, 0},          {100, 0, 1, 0},     {100, 10, -1, 13},
      {100, 10, 2, 4},         {100, 73, -1, 74},  {100, 74, -1, 74},
      {100, 5, -20000, 74},    {100, 5, 20000, 0}, {100, 50, INT16_MIN, 74},
      {100, 50, INT16_MAX, 0}, {27, 0, -1, 1},     {26, 0, -1, 0},  // never taller than the canvas
  };
  for (const Case& c : cases) {
    TestEditor e;  // a new window: the travel of an earlier document would stay
    ::Show(e, c.lines);
    e.form.TopLine = c.top;
    int16_t W = c.W;
    const int refreshes = e.host.refreshes;
    e.form.ScrollUpDown(W);
    EXPECT_EQ(e.form.TopLine, c.expected) << c.lines << " " << c.top << " " << c.W;
    EXPECT_EQ(W, c.W);
    // One refresh for each call, also where TopLine stays as it was.
    EXPECT_EQ(e.host.refreshes, refreshes + 1);
    EXPECT_EQ(e.form.scOYP, c.expected);  // repainted at the new place
    // A document that fits has ratio 0, and dividing by it would give no position.
    if (e.form.ScrollRatio > 0) {
      EXPECT_DOUBLE_EQ(e.form.ThumbPos, c.expected / e.form.ScrollRatio);
    }
  }
}

TEST_F(Scrollbar, AShrunkDocumentStillScrollsToTheLastTravel) {
  Show(100);
  ed.Load(std::vector<std::string>(10, "x"));
  f.DrawBOX();
  int16_t down = -100;
  f.ScrollUpDown(down);
  // The kept layout still yields 292 * 74 / 292 = 74, whatever the number of lines loaded now.
  EXPECT_EQ(f.TopLine, 74);
}

TEST_F(Scrollbar, AMillionLines) {
  Show(1000000);
  EXPECT_EQ(f.TrackLen, 383);
  EXPECT_EQ(f.ThumbLen, 17);
  EXPECT_DOUBLE_EQ(f.ScrollRatio, (1000000 - 26) / 383.0);
  int16_t down = INT16_MIN;
  // A call moves at most 32768 * 3 = 98304 lines, so the 999974 of the travel take 11 calls; the
  // rest stay at the limit.
  for (int i = 0; i < 20; ++i) f.ScrollUpDown(down);
  EXPECT_EQ(f.TopLine, 1000000 - 26);
  EXPECT_DOUBLE_EQ(f.ThumbPos, 383);
  EXPECT_EQ(Mid(392), Grey(121));  // the thumb at the bottom of its travel
}

TEST_F(Scrollbar, AThumbPosFarOutsideTheTrackDrawsNoThumb) {
  Show(100);
  // 40000 is beyond a 16-bit integer and 1e12 beyond a 32-bit one, so a position narrowed before
  // it is checked could wrap round into the track.
  for (double pos : {-1e12, 1e12, 40000.0, -40000.0}) {
    f.ThumbPos = pos;
    f.DrawScrolls();
    for (int y = 0; y < 400; ++y) ASSERT_NE(Mid(y), Grey(121)) << pos;
  }
}

// --- the skin image -----------------------------------------------------

class Skin : public ::testing::Test {
 protected:
  Surface skin;
  void SetUp() override { LoadScrollbarSkin(skin); }
  uint32_t At(int x, int y) const { return skin.Pixel(x, y); }
};

// Opaque columns of row `row` of a 16-wide piece `rows` high, rounded at the
// ends asked for.
bool Opaque(int row, int col, int rows, bool top, bool bottom) {
  // The first opaque column in each of the five rows from a rounded end; the right side mirrors
  // it. The outermost row is thus opaque from 5 to 10.
  static const int kFirst[5] = {5, 3, 2, 1, 1};
  // A place outside the piece counts as transparent. The search for the thumb's outline relies on
  // this when it asks about row -1 or 16.
  if (row < 0 || row >= rows || col < 0 || col > 15) return false;
  // 99 stands for a row far from any rounded end, so a piece without one is opaque across its full
  // width.
  int fromEnd = 99;
  if (top) fromEnd = row;
  if (bottom && rows - 1 - row < fromEnd) fromEnd = rows - 1 - row;
  if (fromEnd >= 5) return true;
  return col >= kFirst[fromEnd] && col <= 15 - kFirst[fromEnd];
}

TEST_F(Skin, IsAGridOfSixteenPixelCellsBetweenWhiteLines) {
  // Two columns of 16 and three lines make 35. Downwards the cells are 16, 16, 8, 16 and 16 high,
  // 72 in all, and six lines make 78.
  ASSERT_EQ(skin.Width(), 35);
  ASSERT_EQ(skin.Height(), 78);
  for (int y = 0; y < 78; ++y)
    for (int x : {0, 17, 34}) ASSERT_EQ(At(x, y), kWhite) << x << "," << y;
  for (int x = 0; x < 35; ++x)
    for (int y : {0, 17, 34, 43, 60, 77}) ASSERT_EQ(At(x, y), kWhite) << x << "," << y;
}

TEST_F(Skin, RoundedPiecesAreTransparentJustOutsideTheirOutline) {
  // x and y name the piece's first pixel, just past the white lines. key is the colour its
  // transparent pixels must have, and neither key colour may occur inside the outline, or the
  // piece would have a hole there.
  struct Piece {
    const char* name;
    int x, y, rows;
    uint32_t key;
    bool top, bottom;
  } pieces[] = {
      {"track top cap", 1, 1, 16, kWhite, true, false},
      {"track bottom cap", 1, 44, 16, kWhite, false, true},
      {"thumb", 1, 18, 16, kMagenta, true, true},
  };
  for (const Piece& p : pieces)
    for (int row = 0; row < p.rows; ++row)
      for (int col = 0; col < 16; ++col) {
        const uint32_t c = At(p.x + col, p.y + row);
        if (Opaque(row, col, p.rows, p.top, p.bottom)) {
          EXPECT_NE(c, kWhite) << p.name << " " << col << "," << row;
          EXPECT_NE(c, kMagenta) << p.name << " " << col << "," << row;
        } else {
          EXPECT_EQ(c, p.key) << p.name << " " << col << "," << row;
        }
      }
  // The bottom cap is the top cap upside down.
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col) EXPECT_EQ(At(1 + col, 1 + row), At(1 + col, 59 - row));
}

TEST_F(Skin, GreysOfTheTrackAndTheThumb) {
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 16; ++col) {
      const int grey = static_cast<int>(At(1 + col, 35 + row) & 0xFF);
      EXPECT_EQ(At(1 + col, 35 + row), Grey(grey));
      // The stored greys may differ from the ramp by one.
      EXPECT_NEAR(grey, kRamp[col], 1) << col << "," << row;
      // The thumb's body is lighter in its first and last column, which form its sides.
      const int side = col == 0 || col == 15 ? 135 : 121;
      EXPECT_EQ(At(18 + col, 35 + row), Grey(side)) << "thumb body " << col;
    }
  // The thumb square: grey 121 inside, its outline a little lighter.
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col) {
      if (!Opaque(row, col, 16, true, true)) continue;
      // A pixel belongs to the outline if one of its four neighbours is transparent; diagonal
      // neighbours do not count.
      bool edge = false;
      for (auto [r, c] : {std::pair{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}})
        edge = edge || !Opaque(r, c, 16, true, true);
      const uint32_t c = At(1 + col, 18 + row);
      const int grey = static_cast<int>(c & 0xFF);
      EXPECT_EQ(c, Grey(grey));
      if (edge) {
        EXPECT_GT(grey, 121) << col << "," << row;
        EXPECT_LE(grey, 170) << col << "," << row;
      } else {
        EXPECT_EQ(grey, 121) << col << "," << row;
      }
    }
}

// --- the BMP reader -----------------------------------------------------

std::vector<uint8_t> SkinBytes() {
  // A new vector each time, so spoiling it leaves the built-in picture whole for the next case.
  return {kScrollbarSkinBmp, kScrollbarSkinBmp + kScrollbarSkinBmpSize};
}

// Writes the lowest byte first, the order of BMP header fields. The four bytes must already exist.
void Put32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(ReadBmp, RejectsWhatIsNotASmallUncompressed24BitPicture) {
  // The fields spoiled are the pixel offset at 10, width at 18, height at 22, bits per pixel at 28
  // and compression at 30. The headers take 14 + 40 = 54 bytes, so 53 is one too few. The extreme
  // values are there for overflow: 0x80000000 has no positive counterpart in 32 bits, and an
  // offset of 0xFFFFFFF0 wraps when a size is added to it.
  struct Case {
    const char* what;
    void (*spoil)(std::vector<uint8_t>&);
  } cases[] = {
      {"empty", [](std::vector<uint8_t>& d) { d.clear(); }},
      {"headers cut short", [](std::vector<uint8_t>& d) { d.resize(53); }},
      {"pixels cut short", [](std::vector<uint8_t>& d) { d.pop_back(); }},
      {"no BM", [](std::vector<uint8_t>& d) { d[0] = 'X'; }},
      {"32 bits", [](std::vector<uint8_t>& d) { d[28] = 32; }},
      {"compressed", [](std::vector<uint8_t>& d) { Put32(d, 30, 1); }},
      {"no width", [](std::vector<uint8_t>& d) { Put32(d, 18, 0); }},
      {"negative width", [](std::vector<uint8_t>& d) { Put32(d, 18, uint32_t(-35)); }},
      {"no height", [](std::vector<uint8_t>& d) { Put32(d, 22, 0); }},
      {"lowest height", [](std::vector<uint8_t>& d) { Put32(d, 22, 0x80000000u); }},
      {"huge width", [](std::vector<uint8_t>& d) { Put32(d, 18, 0x7FFFFFFFu); }},
      {"pixels past the end", [](std::vector<uint8_t>& d) { Put32(d, 10, 0xFFFFFFF0u); }},
      {"pixels inside the headers", [](std::vector<uint8_t>& d) { Put32(d, 10, 20); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> data = SkinBytes();
    c.spoil(data);
    // Given a size and a pixel of its own first, to show that a refused picture leaves the surface
    // as it was.
    Surface out(3, 2);
    out.SetPixel(1, 1, 12345);
    EXPECT_FALSE(ReadBmp(data, out)) << c.what;
    EXPECT_EQ(out.Width(), 3) << c.what;
    EXPECT_EQ(out.Height(), 2) << c.what;
    EXPECT_EQ(out.Pixel(1, 1), 12345u) << c.what;
  }
}

TEST(ReadBmp, ReadsTopDownRowsAsWellAsBottomUp) {
  // Rows stored top row first, marked by a negative height.
  std::vector<uint8_t> data = SkinBytes();
  // A row is 35 * 3 = 105 bytes, padded to a multiple of four: 108.
  const size_t stride = 108, offset = 54;
  // Half of the 78 rows are swapped with their mirror, row 0 with 77 and so on. Going through all
  // of them would swap each pair back.
  for (int y = 0; y < 39; ++y)
    std::swap_ranges(data.begin() + offset + y * stride, data.begin() + offset + (y + 1) * stride,
                     data.begin() + offset + (77 - y) * stride);
  Put32(data, 22, uint32_t(-78));
  Surface topDown, bottomUp;
  ASSERT_TRUE(ReadBmp(data, topDown));
  ASSERT_TRUE(ReadBmp(SkinBytes(), bottomUp));
  ASSERT_EQ(topDown.Height(), 78);
  EXPECT_TRUE(std::equal(topDown.Bits(), topDown.Bits() + 35 * 78, bottomUp.Bits()));
  EXPECT_EQ(bottomUp.Pixel(5, 5), Grey(kRamp[4]));  // not upside down: the top cap is on top
}

}  // namespace
