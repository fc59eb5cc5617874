#pragma once
// The scrollbar skin: a picture built into the program, and the reader that
// turns it into the skin holder's image.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/surface.h"

// The bytes of render/scrollbar_skin.bmp, embedded at build time.
extern const uint8_t kScrollbarSkinBmp[];
extern const size_t kScrollbarSkinBmpSize;

// Reads an uncompressed 24-bit BMP into `out`, resized to the picture. When
// the bytes are not such a picture it returns false and leaves `out` alone.
bool ReadBmp(std::span<const uint8_t> data, Surface& out);

// Fills the skin holder with the built-in skin.
void LoadScrollbarSkin(Surface& scbr);
