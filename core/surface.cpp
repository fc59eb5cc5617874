/*
 * Draws into a pixel buffer and keeps account of what has to be shown anew. Shapes are cut to
 * ClipBox and reported to AddDamage, and TakeDamage hands the boxes over and starts afresh. The
 * two copying functions at the end write through Bits(), so they do their own cutting and report
 * their own damage. Writes to the buffer check no index, so the cutting has to come first.
 */
#include "core/surface.h"

#include <algorithm>
#include <cstdlib>

#include "platform/platform.h"

Surface::Box Surface::Box::Join(const Box& o) const {
  // An empty box must not count: joining {0, 0, 0, 0} to {5, 5, 6, 6} by the formula below would
  // stretch the damage to the image's corner.
  if (o.Empty()) return *this;
  if (Empty()) return o;
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
          std::max(bottom, o.bottom)};
}

Surface::Box Surface::Box::Meet(const Box& o) const {
  return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
          std::min(bottom, o.bottom)};
}

Surface::Box Surface::ClipBox() const {
  const Box image{0, 0, w_, h_};
  return clipped_ ? clip_.Meet(image) : image;
}

// Under a clip the whole clip is noted, and only when it differs from the last one noted, so a
// long run of pixels adds one box. Clips are kept as set; TakeDamage cuts them to the image.
void Surface::AddDamage(const Box& b) {
  if (b.Empty()) return;
  if (!clipped_)
    loose_ = loose_.Join(b);
  else if (clips_.empty() || !(clips_.back() == clip_))
    clips_.push_back(clip_);
}

std::vector<Surface::Box> Surface::TakeDamage() {
  std::vector<Box> damage;
  // With loose_ in the list too, one loop cuts every box to the image's present size and drops the
  // empty ones.
  clips_.push_back(loose_);
  for (const Box& b : clips_)
    if (const Box part = b.Meet({0, 0, w_, h_}); !part.Empty()) damage.push_back(part);
  clips_.clear();
  loose_ = {};
  return damage;
}

void Surface::Resize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  std::vector<uint32_t> next(static_cast<size_t>(w) * h, 0xFFFFFFFFu);
  // With no columns to keep, ch is 0 as well, so that the loop never indexes an empty buffer. Rows
  // are copied singly because their starts move with the width.
  const int cw = std::min(w, w_), ch = cw > 0 ? std::min(h, h_) : 0;
  for (int y = 0; y < ch; ++y)
    std::copy_n(&px_[static_cast<size_t>(y) * w_], cw, &next[static_cast<size_t>(y) * w]);
  px_.swap(next);
  w_ = w;
  h_ = h;
  loose_ = {0, 0, w, h};
}

uint32_t Surface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  return FromPixel(px_[static_cast<size_t>(y) * w_ + x]);
}

void Surface::SetPixel(int x, int y, uint32_t colour) {
  const Box c = ClipBox();
  if (x < c.left || y < c.top || x >= c.right || y >= c.bottom) return;
  px_[static_cast<size_t>(y) * w_ + x] = ToPixel(colour);
  AddDamage({x, y, x + 1, y + 1});
}

bool Surface::Clip(int& x1, int& y1, int& x2, int& y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const Box c = ClipBox();
  x1 = std::max(x1, c.left);
  y1 = std::max(y1, c.top);
  // A box's right edge lies outside it while x2 is included: with a clip ending at 10, an x2 of 12
  // becomes 9, and the box given to AddDamage ends at 10 again.
  x2 = std::min(x2, c.right - 1);
  y2 = std::min(y2, c.bottom - 1);
  if (x1 > x2 || y1 > y2) return false;
  AddDamage({x1, y1, x2 + 1, y2 + 1});
  return true;
}

void Surface::FillBox(int x1, int y1, int x2, int y2, uint32_t colour) {
  if (!Clip(x1, y1, x2, y2)) return;
  const uint32_t p = ToPixel(colour);
  for (int y = y1; y <= y2; ++y)
    std::fill_n(&px_[static_cast<size_t>(y) * w_ + x1], x2 - x1 + 1, p);
}

void Surface::InvertBox(int x1, int y1, int x2, int y2) {
  if (!Clip(x1, y1, x2, y2)) return;
  // Flips the three colour bytes and leaves the top one, so a second call on the same box restores
  // it.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) px_[static_cast<size_t>(y) * w_ + x] ^= 0x00FFFFFFu;
}

void Surface::Frame(int x1, int y1, int x2, int y2, uint32_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  FillBox(x1, y1, x2, y1, colour);
  FillBox(x1, y2, x2, y2, colour);
  FillBox(x1, y1, x1, y2, colour);
  FillBox(x2, y1, x2, y2, colour);
}

void Surface::Line(int x1, int y1, int x2, int y2, uint32_t colour) {
  // Bresenham, stopping one pixel short of the end point.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
  // dy is zero or negative, so one sum weighs both axes. From (0,0) to (3,1) err starts at 2 and
  // the pixels drawn are (0,0), (1,0) and (2,1); equal ends draw nothing.
  int err = dx + dy;
  while (x1 != x2 || y1 != y2) {
    SetPixel(x1, y1, colour);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += stepY;
    }
  }
}

void Surface::TextOut(int x, int y, std::string_view text) {
  if (font_ && !text.empty()) font_->TextOut(*this, x, y, text, textColour_);
}

double Surface::TextWidth(std::string_view text) const {
  return font_ ? font_->TextWidth(text) : 0;
}

double Surface::TextHeight(std::string_view text) const {
  return font_ ? font_->TextHeight(text) : 0;
}

void BlockCopy(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
  // Clip against the source image and the target's clip, moving the two
  // origins together.
  const Surface::Box c = dst.ClipBox();
  // Skips the largest overhang on the left and top: with dx = -5, sx = 0, w = 20 and a clip from
  // 0, skipX is 5, which leaves dx = 0, sx = 5 and w = 15.
  const int skipX = std::max({0, -sx, c.left - dx}), skipY = std::max({0, -sy, c.top - dy});
  sx += skipX, dx += skipX, w -= skipX;
  sy += skipY, dy += skipY, h -= skipY;
  w = std::min({w, src.Width() - sx, c.right - dx});
  h = std::min({h, src.Height() - sy, c.bottom - dy});
  if (w <= 0 || h <= 0) return;
  dst.AddDamage({dx, dy, dx + w, dy + h});
  for (int y = 0; y < h; ++y)
    std::copy_n(src.Bits() + static_cast<size_t>(sy + y) * src.Width() + sx, w,
                dst.Bits() + static_cast<size_t>(dy + y) * dst.Width() + dx);
}

void TransparentStretch(Surface& dst, int dx, int dy, int dw, int dh, const Surface& src, int sx,
                        int sy, int sw, int sh, uint32_t transparent) {
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const uint32_t key = Surface::ToPixel(transparent);
  const Surface::Box clip = dst.ClipBox();
  const int x0 = std::max(dx, clip.left), x1 = std::min(dx + dw, clip.right);
  const int y0 = std::max(dy, clip.top), y1 = std::min(dy + dh, clip.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  dst.AddDamage({x0, y0, x1, y1});
  // Nearest source column for each target column, worked out once.
  std::vector<int> srcX(x1 - x0);
  for (int x = x0; x < x1; ++x) {
    // x is never left of dx here, so the division rounds down: 2 source columns over 4 target ones
    // give 0, 0, 1, 1. The product is taken in 64 bits so that it cannot overflow.
    const int c = sx + static_cast<int>(static_cast<int64_t>(x - dx) * sw / dw);
    // -1 marks a column outside the source, which the drawing loop skips.
    srcX[x - x0] = c >= 0 && c < src.Width() ? c : -1;
  }
  for (int y = y0; y < y1; ++y) {
    const int srcY = sy + static_cast<int>(static_cast<int64_t>(y - dy) * sh / dh);
    if (srcY < 0 || srcY >= src.Height()) continue;
    const uint32_t* srow = src.Bits() + static_cast<size_t>(srcY) * src.Width();
    uint32_t* drow = dst.Bits() + static_cast<size_t>(y) * dst.Width();
    for (int x = x0; x < x1; ++x) {
      const int c = srcX[x - x0];
      if (c >= 0 && srow[c] != key) drow[x] = srow[c];
    }
  }
}
