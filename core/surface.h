#pragma once
// A picture surface with its own off-screen image: the canvas, the caret
// store and the skin holder are each one of these.
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
class Font;
}

class Surface {
 public:
  // A box of pixels; the right and bottom edges are not part of it.
  struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left >= right || top >= bottom; }
    bool operator==(const Box&) const = default;
    Box Join(const Box& o) const;  // the box around both
    Box Meet(const Box& o) const;  // what both cover
  };

  Surface() = default;
  Surface(int w, int h) { Resize(w, h); }

  int Width() const { return w_; }
  int Height() const { return h_; }
  // Pixels as 0xFFRRGGBB, row after row; the toolkit shows this buffer as it is.
  uint32_t* Bits() { return px_.data(); }
  const uint32_t* Bits() const { return px_.data(); }

  // Keeps the pixels that still fit; new ones are white.
  void Resize(int w, int h);

  // Drawing stays inside the clip: the whole image until one is set.
  void SetClip(const Box& clip) { clip_ = clip, clipped_ = true; }
  void ClearClip() { clipped_ = false; }
  Box ClipBox() const;  // the clip, cut to the image
  // Boxes around every pixel drawing has written since the last call: what
  // the window must show anew. Drawing inside a clip counts as the whole clip,
  // each clip a box of its own; the rest joins into one box. Drawing that
  // writes Bits() itself adds what it wrote.
  std::vector<Box> TakeDamage();
  void AddDamage(const Box& b);

  // Colour values (red + 256 green + 65536 blue) to and from pixels: the one
  // place where the two formats meet.
  static uint32_t ToPixel(uint32_t colour) {
    return 0xFF000000u | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
  }
  static uint32_t FromPixel(uint32_t pixel) {
    return (pixel >> 16 & 0xFF) | (pixel & 0xFF00) | (pixel & 0xFF) << 16;
  }
  uint32_t Pixel(int x, int y) const;  // colour value; 0 outside the image
  void SetPixel(int x, int y, uint32_t colour);

  // Both corners included, in any order.
  void FillBox(int x1, int y1, int x2, int y2, uint32_t colour);
  void Frame(int x1, int y1, int x2, int y2, uint32_t colour);
  // Every colour turned to its opposite (the block caret over a character).
  void InvertBox(int x1, int y1, int x2, int y2);
  // One pixel wide, the end point not drawn.
  void Line(int x1, int y1, int x2, int y2, uint32_t colour);

  // Text in the surface's font, no background.
  void SetFont(platform::Font* font) { font_ = font; }
  platform::Font* Font() const { return font_; }
  void SetTextColor(uint32_t colour) { textColour_ = colour; }
  void TextOut(int x, int y, std::string_view text);
  double TextWidth(std::string_view text) const;
  double TextHeight(std::string_view text) const;

 private:
  // Orders the corners and cuts the box to the clip, counting what is left as
  // damage; false when nothing is.
  bool Clip(int& x1, int& y1, int& x2, int& y2);

  int w_ = 0, h_ = 0;
  std::vector<uint32_t> px_;
  Box clip_, loose_;
  std::vector<Box> clips_;
  bool clipped_ = false;
  platform::Font* font_ = nullptr;
  uint32_t textColour_ = 0;
};

// Plain copy of a w x h block; whatever falls outside either image, or the
// target's clip, is skipped.
void BlockCopy(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy);

// Scales the source rectangle onto the destination rectangle, leaving the
// destination alone where the source pixel has the colour `transparent`
// (and outside its clip).
void TransparentStretch(Surface& dst, int dx, int dy, int dw, int dh, const Surface& src, int sx,
                        int sy, int sw, int sh, uint32_t transparent);
