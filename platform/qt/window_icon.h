#pragma once
// The program's icon: its SVG, with the pictures the X11 window takes at every
// start drawn at build time, so that the SVG is read only for other sizes.
#include <QIcon>
#include <cstddef>
#include <cstdint>

// The sizes Qt's X11 window asks a scalable icon for.
inline constexpr int kPrerenderedIconSizes[] = {16, 32, 64, 128};

// Their premultiplied ARGB pixels, smallest first, embedded at build time.
extern const uint8_t kWindowIconPixels[];
extern const size_t kWindowIconPixelsSize;

QIcon WindowIcon();
