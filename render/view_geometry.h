#pragma once
// Where things lie across the canvas: the gutter, as wide as the largest line
// number needs, the drawn columns of a line, where a tab reaches to the next
// indent stop, and the pixel where each drawn column starts. The painter, the
// mouse and the keys all turn columns into pixels and back here.
#include <cstdint>
#include <string_view>

class frmMain;

namespace view {

// The drawn column that follows a character drawn at column d: the next one,
// or for a tab the next multiple of the indent step.
int64_t NextColumn(char c, int64_t d);

// Drawn columns of one line's characters, asked for from left to right: the
// work is the characters passed over, once.
class Columns {
 public:
  explicit Columns(std::string_view text) : text_(text) {}
  // Where character column x starts (x no less than in the call before);
  // beyond the end of the text, one column per position.
  int64_t At(int64_t x);

 private:
  std::string_view text_;
  int64_t x_ = 0, column_ = 0;  // the last answer
};

// Where character column x of text is drawn; before its start and beyond its
// end, one column per position.
int64_t DrawnColumn(std::string_view text, int64_t x);
// The character column of text (0 to its length) nearest to the drawn
// position at, in columns; halfway between two goes to the right-hand one.
int64_t NearestColumn(std::string_view text, double at);

// x of the line between the gutter and the text: 40, or further right when
// the largest line number (lineCount - 1) has more digits than fit left of it.
int GutterLine(int32_t lineCount, int charWidth);

// The canvas across, as a repaint lays it out.
struct Across {
  int gutter;     // x of the gutter line; the gutter lies left of it
  int charWidth;  // pixels per column
  int width;      // the canvas's

  int TextArea() const { return gutter + 1; }  // first x of the text area
  int TextLeft() const { return gutter + 4; }  // x where column 0 starts
  int64_t X(int64_t column) const { return TextLeft() + column * charWidth; }
  // The first drawn column too far right for any of its glyph to show.
  int64_t Beyond() const;
};

Across AcrossOf(const frmMain& f);

}  // namespace view
