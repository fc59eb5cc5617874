#include "render/scrollbar_skin.h"

#include <cstdlib>

namespace {

uint32_t U16(std::span<const uint8_t> d, size_t at) {
  return d[at] | d[at + 1] << 8;
}
uint32_t U32(std::span<const uint8_t> d, size_t at) {
  return U16(d, at) | U16(d, at + 2) << 16;
}

}  // namespace

bool ReadBmp(std::span<const uint8_t> data, Surface& out) {
  constexpr size_t kHeaders = 14 + 40;  // file header, then the info header
  if (data.size() < kHeaders || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t offset = U32(data, 10);
  const int64_t width = static_cast<int32_t>(U32(data, 18));
  const int64_t height = static_cast<int32_t>(U32(data, 22));
  if (U32(data, 14) < 40 || U16(data, 26) != 1 || U16(data, 28) != 24 || U32(data, 30) != 0)
    return false;
  // Small pictures only: the skin is 35 x 78, and the limits keep the sums
  // below far from overflowing.
  const int64_t rows = std::abs(height);
  if (width <= 0 || width > 4096 || rows == 0 || rows > 4096) return false;
  const int64_t stride = (width * 3 + 3) / 4 * 4;
  if (offset < kHeaders || offset + stride * rows > static_cast<int64_t>(data.size())) return false;

  out.Resize(static_cast<int>(width), static_cast<int>(rows));
  for (int64_t y = 0; y < rows; ++y) {
    // Rows are stored bottom-up unless the height is negative.
    const size_t row = offset + (height > 0 ? rows - 1 - y : y) * stride;
    for (int64_t x = 0; x < width; ++x) {
      const size_t at = row + x * 3;  // blue, green, red
      out.SetPixel(static_cast<int>(x), static_cast<int>(y),
                   data[at + 2] | data[at + 1] << 8 | data[at] << 16);
    }
  }
  return true;
}

void LoadScrollbarSkin(Surface& scbr) {
  ReadBmp({kScrollbarSkinBmp, kScrollbarSkinBmpSize}, scbr);
}
