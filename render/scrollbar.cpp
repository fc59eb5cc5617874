#include "render/scrollbar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "settings/settings.h"

namespace {

constexpr uint32_t kTrackKey = RGB(255, 255, 255);  // around the track pieces
constexpr uint32_t kThumbKey = RGB(255, 0, 255);    // around the thumb pieces

// Skin pieces: x, y, width, height in the skin image.
struct Piece {
  int x, y, w, h;
};
constexpr Piece kTrackTop{1, 1, 16, 16}, kTrackBody{1, 35, 16, 8}, kTrackBottom{1, 44, 16, 16};
constexpr Piece kThumbTop{1, 18, 16, 8}, kThumbBottom{1, 26, 16, 8}, kThumbBody{18, 35, 16, 8};
constexpr Piece kCorner{1, 18, 16, 16};

// A whole number held in 16 bits. A value that does not fit makes its
// drawing step fail, and a failed step is skipped.
std::optional<int> Int16(double whole) {
  if (!(whole >= INT16_MIN && whole <= INT16_MAX)) return std::nullopt;
  return static_cast<int>(whole);
}

}  // namespace

namespace scrollbar {

int Layout::First() const {
  int first = INT32_MAX;
  if (bodyFits) first = std::min(first, body);
  if (topFits) first = std::min(first, top);
  if (bottomFits) first = std::min(first, bottom);
  return first;
}

int Layout::End() const {
  int end = INT32_MIN;
  if (bodyFits) end = std::max(end, body + bodyLen);
  if (topFits) end = std::max(end, top + 8);
  if (bottomFits) end = std::max(end, bottom + 8);
  return end;
}

Layout Lay(frmMain& f) {
  Layout bar;
  const int H = f.BoxHeight;
  const int32_t lines = modSTR::LineCount();
  const int64_t D = int64_t{f.LineHeight} * lines;
  if (D <= H) return bar;
  const double B = std::max((H - 32) / (static_cast<double>(D) / H) - 8, 1.0);
  f.TrackLen = static_cast<int32_t>(std::lrint(H - 32 - B));
  f.ThumbLen = static_cast<int32_t>(std::lrint(B + 16));
  // A canvas too short to leave the thumb any travel keeps the last ratio.
  if (f.TrackLen != 0)
    f.ScrollRatio = (lines - std::floor(static_cast<double>(H) / f.LineHeight)) / f.TrackLen;

  bar.thumb = true;
  bar.bodyLen = static_cast<int>(std::lrint(B));
  auto place = [](double whole, int& at, bool& fits) {
    const auto y = Int16(whole);
    fits = y.has_value();
    at = y.value_or(0);
  };
  place(std::nearbyint(f.ThumbPos + 8), bar.body, bar.bodyFits);
  place(std::nearbyint(f.ThumbPos), bar.top, bar.topFits);
  place(std::floor(f.ThumbPos + B + 8), bar.bottom, bar.bottomFits);
  return bar;
}

}  // namespace scrollbar

void frmMain::DrawScrolls() {
  if (BoxHeight == 0 || BoxWidth == 0) return;
  const int H = BoxHeight, x = BoxWidth - 16;
  auto draw = [&](const Piece& p, int y, int h, uint32_t key) {
    TransparentStretch(pc, x, y, 16, h, scbr, p.x, p.y, p.w, p.h, key);
  };
  draw(kTrackBody, 16, H - 48, kTrackKey);
  draw(kTrackTop, 0, 16, kTrackKey);
  draw(kTrackBottom, H - 32, 16, kTrackKey);

  const scrollbar::Layout bar = scrollbar::Lay(*this);
  if (bar.bodyFits) draw(kThumbBody, bar.body, bar.bodyLen, kThumbKey);
  if (bar.topFits) draw(kThumbTop, bar.top, 8, kThumbKey);
  if (bar.bottomFits) draw(kThumbBottom, bar.bottom, 8, kThumbKey);

  draw(kCorner, H - 16, 16, kThumbKey);
}

void frmMain::ScrollUpDown(int16_t& W) {
  // Three lines a notch. Counted wide: tripled, more than 10922 notches
  // would not fit in 16 bits.
  int64_t top = TopLine - 3 * int64_t{W};
  if (top < 0) top = 0;
  const double last = TrackLen * ScrollRatio;
  if (top > last) top = std::lrint(last);
  TopLine = static_cast<int32_t>(top);
  CalcScrollPos();
  DrawBOX();
}
