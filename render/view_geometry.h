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

// The canvas across, as a repaint lays it out. The view may be scrolled
// sideways: its first drawn column shown is `left`, by whole columns.
struct Across {
  int gutter;     // x of the gutter line; the gutter lies left of it
  int charWidth;  // pixels per column
  int width;      // the canvas's
  int64_t left;   // the drawn column shown first, right of the gutter

  int TextArea() const { return gutter + 1; }  // first x of the text area
  int TextLeft() const { return gutter + 4; }  // x where column `left` starts
  int64_t X(int64_t column) const { return TextLeft() + (column - left) * charWidth; }
  // The drawn position (in columns, fractional) at pixel x.
  double At(double x) const { return (x - TextLeft()) / charWidth + static_cast<double>(left); }
  // The first drawn column too far right for any of its glyph to show.
  int64_t Beyond() const;
  // How many columns right of `left` the caret can stand and still show
  // whole, left of the scrollbar.
  int64_t Room() const;
};

Across AcrossOf(const frmMain& f);

// Columns kept between the caret and the edge it passed when the view follows it.
constexpr int64_t kFollowMargin = 4;
// Columns a notch of the sideways wheel scrolls.
constexpr int32_t kColumnsPerNotch = 8;

// The first column to show so that the caret at drawn column `column` of a
// line `width` columns wide shows: 0 when the whole line fits; otherwise the
// view moves only when the caret is out of it, and then keeps the margin.
int64_t Follow(const Across& a, int64_t column, int64_t width);

// The sizes the canvas font zooms through, in points: each a whole number of
// pixels at 96 dots per inch (0.75 points a pixel), the design's 9.75 among them.
inline constexpr double kZoomPoints[] = {6,    6.75, 7.5, 8.25, 9,  9.75, 10.5, 12,
                                         13.5, 15,   18,  21,   24, 30,   36};
// The size `steps` places from `points` in that list (larger for a positive
// count), held at its ends; a size not in it counts from the next larger one.
double ZoomedPoints(double points, int steps);

}  // namespace view
