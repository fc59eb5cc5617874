#include "platform/win32/glyph_font.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/charset.h"

namespace {

// Room around a cell for glyphs that ink outside their advance.
constexpr int kPad = 4;

// Points at the editor's 96 dots per inch: 9.75 are 13 pixels of character height.
HFONT CreateFace(double points) {
  return CreateFontW(-static_cast<int>(std::lrint(points * 96 / 72)), 0, 0, 0, FW_NORMAL, FALSE,
                     FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
}

}  // namespace

Win32GlyphFont::Win32GlyphFont() : font_(CreateFace(kPoints)) {
  SetPointSize(kPoints);
}

void Win32GlyphFont::SetPointSize(double points) {
  // The list keeps the face of the design size; the glyphs get one of their own.
  HFONT face = CreateFace(points);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, face);
  SIZE size{};
  GetTextExtentPoint32W(dc, L"0", 1, &size);
  SetMetrics(size.cx, size.cy);

  // White glyphs on black in a top-down 32-bit image: any channel is the coverage.
  const int cellW = Step() + 2 * kPad, cellH = size.cy + 2 * kPad;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = cellW;
  bmi.bmiHeader.biHeight = -cellH;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP image = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldImage = SelectObject(dc, image);
  SetTextColor(dc, 0xFFFFFF);
  SetBkMode(dc, TRANSPARENT);
  std::vector<uint8_t> coverage(static_cast<size_t>(cellW) * cellH);
  const auto* px = static_cast<const uint32_t*>(bits);
  for (int code = 0; code < 256; ++code) {
    std::memset(bits, 0, coverage.size() * 4);
    const auto u = static_cast<wchar_t>(Cp1252ToUnicode(static_cast<unsigned char>(code)));
    TextOutW(dc, kPad, kPad, &u, 1);
    GdiFlush();
    for (size_t i = 0; i < coverage.size(); ++i) {
      // ClearType would colour the edges; their mean is the glyph's grey.
      const uint32_t p = px[i];
      coverage[i] = static_cast<uint8_t>(((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3);
    }
    SetGlyph(static_cast<unsigned char>(code), coverage.data(), cellW, cellH, kPad);
  }
  SelectObject(dc, oldImage);
  DeleteObject(image);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(face);
}

Win32GlyphFont::~Win32GlyphFont() {
  DeleteObject(font_);
}
