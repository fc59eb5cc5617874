/*
 * Checks the Surface image: colour conversion, boxes, frames, lines, copies, keyed stretching and
 * resizing. A new surface is white, so counting the pixels of one colour turns each rule about
 * edges into an exact number. Several operations are also run with coordinates outside the image,
 * where they have to clip.
 */
#include "core/surface.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

int Count(const Surface& s, uint32_t colour) {
  int n = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) n += s.Pixel(x, y) == colour;
  return n;
}

TEST(Surface, ColourValuesRoundTripThroughPixels) {
  for (uint32_t c : {0u, 0x0000FFu, 0x00FF00u, 0xFF0000u, 0x123456u, 0xFFFFFFu})
    EXPECT_EQ(Surface::FromPixel(Surface::ToPixel(c)), c);
  // Conversion swaps the red and blue bytes and sets the top byte, which FromPixel drops again.
  EXPECT_EQ(Surface::ToPixel(0x0000FF), 0xFFFF0000u) << "red is red on screen";
}

TEST(Surface, BoxesIncludeBothCorners) {
  Surface s(100, 50);
  s.FillBox(41, 10, 41, 10, kRed);
  EXPECT_EQ(Count(s, kRed), 1);
  EXPECT_EQ(s.Pixel(41, 10), kRed);
  s.FillBox(5, 5, 2, 3, kBlue);  // corners in any order
  EXPECT_EQ(Count(s, kBlue), 4 * 3);
  s.FillBox(-10, -10, 1000, 1000, kWhite);  // clipped
  EXPECT_EQ(Count(s, kWhite), 100 * 50);
}

TEST(Surface, FramesAndLines) {
  Surface s(20, 20);
  s.Frame(2, 2, 6, 5, kRed);
  // The frame is 5 columns by 4 rows: two full rows of 5, plus two side pixels in each of the 2
  // rows between.
  EXPECT_EQ(Count(s, kRed), 2 * 5 + 2 * 2);
  EXPECT_EQ(s.Pixel(4, 3), kWhite);
  s.Frame(10, 10, 11, 15, kBlue);  // two wide: solid
  EXPECT_EQ(Count(s, kBlue), 12);

  Surface t(50, 120);
  t.Line(40, 0, 40, 100, kRed);
  EXPECT_EQ(Count(t, kRed), 100);
  EXPECT_EQ(t.Pixel(40, 99), kRed);
  EXPECT_EQ(t.Pixel(40, 100), kWhite) << "the end point is not drawn";
  t.Line(0, 5, 10, 5, kBlue);
  EXPECT_EQ(Count(t, kBlue), 10);
  t.Line(-5, -5, 500, 500, kBlue);  // leaves the image: clipped, no crash
}

TEST(Surface, BlockCopyClipsAtBothImages) {
  Surface src(10, 10), dst(10, 10);
  src.FillBox(0, 0, 9, 9, kRed);
  // Of the 5 by 5 block only columns and rows 8 and 9 lie inside the target, so 4 pixels arrive.
  BlockCopy(dst, 8, 8, 5, 5, src, 0, 0);
  EXPECT_EQ(Count(dst, kRed), 4);
  BlockCopy(dst, 0, -3, 2, 25, src, 0, 0);  // a caret row above the image
  EXPECT_EQ(dst.Pixel(0, 0), kRed);
  Surface small(2, 25);
  // The copies from here on have no expectation of their own; they pass by not reading or writing
  // outside either image.
  BlockCopy(small, 0, 0, 2, 16, dst, 9, 9);
  BlockCopy(small, 0, 0, 2, 16, dst, 44, -100);  // nothing to copy
  BlockCopy(small, 0, 0, 2, 16, dst, -7, 400);
  Surface empty(0, 0);
  BlockCopy(empty, 0, 0, 5, 5, src, 0, 0);
  BlockCopy(dst, 0, 0, 5, 5, empty, 0, 0);
}

TEST(Surface, TransparentStretchScalesAndSkipsTheKeyColour) {
  Surface src(2, 2);
  src.SetPixel(0, 0, kRed);
  src.SetPixel(1, 0, kBlue);
  src.SetPixel(0, 1, 0xFF00FF);  // magenta: transparent
  src.SetPixel(1, 1, kRed);
  Surface dst(8, 8);
  dst.FillBox(0, 0, 7, 7, 0x00FF00);
  // Each source pixel grows to 2 columns by 3 rows, so source column 1 starts at x = 4 and source
  // row 1 at y = 5.
  TransparentStretch(dst, 2, 2, 4, 6, src, 0, 0, 2, 2, 0xFF00FF);
  EXPECT_EQ(dst.Pixel(2, 2), kRed);
  EXPECT_EQ(dst.Pixel(5, 4), kBlue);
  EXPECT_EQ(dst.Pixel(2, 5), 0x00FF00u) << "transparent source pixel";
  EXPECT_EQ(dst.Pixel(5, 7), kRed);
  EXPECT_EQ(dst.Pixel(6, 2), 0x00FF00u) << "outside the target rectangle";
  TransparentStretch(dst, -4, 6, 20, 20, src, 0, 0, 2, 2, 0xFF00FF);  // clipped
  TransparentStretch(dst, 0, 0, 4, 4, src, 1, 1, 5, 5, 0xFF00FF);     // source overhangs
  TransparentStretch(dst, 0, 0, 0, 4, src, 0, 0, 2, 2, 0xFF00FF);
}

TEST(Surface, ResizeKeepsWhatStillFits) {
  Surface s(4, 4);
  s.SetPixel(1, 1, kRed);
  s.SetPixel(3, 3, kBlue);
  // One call narrows and heightens the image: column 3 is lost, and rows 4 and 5 are new and
  // white.
  s.Resize(2, 6);
  EXPECT_EQ(s.Pixel(1, 1), kRed);
  EXPECT_EQ(s.Pixel(1, 5), kWhite);
  EXPECT_EQ(s.Pixel(3, 3), 0u) << "outside reads as 0";
  // A negative width becomes 0, and the fill below then has no pixel to touch.
  s.Resize(-1, 3);
  EXPECT_EQ(s.Width(), 0);
  s.FillBox(0, 0, 5, 5, kRed);
}

}  // namespace
