// How long the canvas font takes to fill a whole 801 x 416 canvas with text,
// next to a plain fill of the same image.
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/surface.h"
#include "platform/qt/glyph_font.h"

namespace {

// Times each of 2000 calls by itself and takes the median, so that a few slow, interrupted calls
// do not move the figure.
template <typename F>
double MedianMicroseconds(F&& f) {
  std::vector<double> runs;
  for (int i = 0; i < 2000; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    runs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  // Only the middle element needs its sorted place, here index 1000, the upper of the two middle
  // ones.
  std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
  return runs[runs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the application object, which picks its platform when constructed; a platform
  // already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  GlyphFont font;
  Surface pc(801, 416);
  // The extra row covers a remainder at the bottom: at 15 pixels a row, 28 rows, the last starting
  // at 405.
  const int rows = 416 / static_cast<int>(font.TextHeight("0") + 0.5) + 1;
  // Text starts at x = 44, leaving 757 pixels; a step of 8 gives 95 columns.
  const int cols = (801 - 44) / font.Step() + 1;
  std::string line;
  while (static_cast<int>(line.size()) < cols) line += "PRINT \"The user, \"; NAME$; age$ ' ";
  line.resize(static_cast<size_t>(cols));
  const int lineHeight = static_cast<int>(font.TextHeight("0") + 0.5);

  const double fill = MedianMicroseconds([&] { pc.FillBox(0, 0, 800, 415, 0xFFFFFF); });
  const double text = MedianMicroseconds([&] {
    for (int r = 0; r < rows; ++r) font.TextOut(pc, 44, r * lineHeight, line, 0x800000);
  });
  std::printf("%d rows x %d columns of text: %.1f us; fill of the canvas: %.1f us\n", rows, cols,
              text, fill);
}
