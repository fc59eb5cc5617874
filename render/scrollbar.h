#pragma once
// Where the scrollbar's thumb lies, as DrawScrolls paints it: the painter
// compares it with the last one painted to see whether the bar must be shown anew.
#include <cstdint>

class frmMain;

namespace scrollbar {

struct Layout {
  bool thumb = false;  // the document is taller than the canvas
  // Top rows of the thumb's pieces and the body's length; a piece whose row
  // does not fit in 16 bits is not drawn.
  int body = 0, bodyLen = 0, top = 0, bottom = 0;
  bool bodyFits = false, topFits = false, bottomFits = false;
  bool operator==(const Layout&) const = default;
  // The pixel rows the thumb covers, the bottom one excluded; empty without one.
  int First() const;
  int End() const;
};

// Recomputes TrackLen, ThumbLen and ScrollRatio as a paint does, and tells
// where the thumb goes.
Layout Lay(frmMain& f);

}  // namespace scrollbar
