#include "render/view_geometry.h"

#include <algorithm>

#include "core/frm_main.h"
#include "core/line_store.h"

namespace view {

int GutterLine(int32_t lineCount, int charWidth) {
  // The last digit ends one cell left of the line, as it does in 40 pixels
  // for numbers of up to four digits.
  int digits = 1;
  for (int32_t n = std::max(lineCount - 1, 0); n >= 10; n /= 10) ++digits;
  return std::max(40, charWidth * (digits + 1));
}

Across AcrossOf(const frmMain& f) {
  return {GutterLine(modSTR::LineCount(), f.CharWidth), f.CharWidth};
}

}  // namespace view
