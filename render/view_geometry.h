#pragma once
// Where things lie across the canvas: the gutter, as wide as the largest line
// number needs, and the pixel where each column of text starts. The painter,
// the mouse and the keys all turn columns into pixels and back here.
#include <cstdint>

class frmMain;

namespace view {

// x of the line between the gutter and the text: 40, or further right when
// the largest line number (lineCount - 1) has more digits than fit left of it.
int GutterLine(int32_t lineCount, int charWidth);

// The canvas across, as a repaint lays it out.
struct Across {
  int gutter;     // x of the gutter line; the gutter lies left of it
  int charWidth;  // pixels per column

  int TextArea() const { return gutter + 1; }  // first x of the text area
  int TextLeft() const { return gutter + 4; }  // x where column 0 starts
  int64_t X(int64_t column) const { return TextLeft() + column * charWidth; }
};

Across AcrossOf(const frmMain& f);

}  // namespace view
