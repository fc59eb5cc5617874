// Repaint and colouring speed on real BASIC source (see bench/run).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "corpus.h"
#include "fake_platform.h"
#include "platform/qt/glyph_font.h"
#include "settings/settings.h"
#include "syntax/syntax.h"

namespace {

struct Editor {
  FakeHost host;
  GlyphFont font;
  FakeListBox list{host};
  FakeMenu menu;
  FakeFindDialog find{host};
  frmMain form{platform::Services{&host, &font, &list, &menu, &find}};
};

void Load(const std::vector<std::string>& lines) {
  modSTR::Lines.assign(lines.size(), LineRec{});
  for (size_t i = 0; i < lines.size(); ++i) modSTR::Lines[i].Text = lines[i];
}

// A screenful of source whose lines reach across the canvas: long lines of
// the examples, coloured beforehand so that only painting is measured.
void ScreenOfText(Editor& ed) {
  std::vector<std::string> wide;
  for (const auto& l : SourceLines())
    if (l.size() >= 60 && wide.size() < 40) wide.push_back(l.substr(0, 100));
  while (wide.size() < 40)
    wide.push_back("    Print \"x = \"; x; \" y = \"; y ' 123 coordinates of it");
  modSettings::LoadSettings();
  Load(wide);
  for (int y = 0; y < modSTR::LineCount(); ++y) FormateLine(y);
  auto& f = ed.form;
  f.LineHeight = static_cast<int32_t>(std::lrint(f.pc.TextHeight("0")));
  f.CharWidth = static_cast<int32_t>(std::lrint(f.pc.TextWidth("0")));
  f.BoxWidth = f.pc.Width();
  f.BoxHeight = f.pc.Height();
  f.SearchLine = "print";
  f.CurY = 3;
  f.scOCYP = 3;
  f.UnSelect();
}

// A whole repaint, as a scroll asks for, of what the view shows now.
void WholeRepaint(frmMain& f) {
  f.Shown.Forget();
  f.scOYP = -1;
  f.DrawBOX();
}

// Full repaints, one after another, of the screen that setup lays out.
void Repaints(benchmark::State& state, void (*setup)(Editor&)) {
  Editor ed;
  setup(ed);
  for (auto _ : state) WholeRepaint(ed.form);
}

void BM_FullRepaint(benchmark::State& state) {
  Repaints(state, ScreenOfText);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_RepaintWithoutChange(benchmark::State& state) {
  Editor ed;
  ScreenOfText(ed);
  ed.form.scOYP = -1;
  ed.form.DrawBOX();
  for (auto _ : state) ed.form.DrawBOX();
}
BENCHMARK(BM_RepaintWithoutChange)->Unit(benchmark::kMicrosecond);

// A search text that nearly matches at every place of a 100,000-character
// line: the live highlight's worst case.
void BM_NearMissSearchRepaint(benchmark::State& state) {
  Editor ed;
  ScreenOfText(ed);
  modSTR::Lines[2].Text = std::string(100000, 'a');
  FormateLine(2);
  ed.form.SearchLine = std::string(999, 'A') + "b";
  for (auto _ : state) WholeRepaint(ed.form);
}
BENCHMARK(BM_NearMissSearchRepaint)->Unit(benchmark::kMicrosecond);

// A line of 100,000 characters of the examples (tabs among them) across the
// screen, coloured beforehand, the cursor in its middle.
void LongLine(Editor& ed) {
  ScreenOfText(ed);
  std::string line;
  for (const auto& l : SourceLines()) {
    if (line.size() >= 100000) break;
    line += l + " : ";
  }
  line.resize(100000, 'x');
  modSTR::Lines[2].Text = line;
  FormateLine(2);
  auto& f = ed.form;
  f.CurX = 50000;
  f.CurY = f.scOCYP = 2;
  f.UnSelect();
}

void BM_LongLineRepaint(benchmark::State& state) {
  Repaints(state, LongLine);
}
BENCHMARK(BM_LongLineRepaint)->Unit(benchmark::kMicrosecond);

// A notch of the sideways wheel there, back and forth, each a repaint.
void BM_SidewaysScroll(benchmark::State& state) {
  Editor ed;
  LongLine(ed);
  ed.form.LeftCol = 50000 - 40;
  int32_t columns = 8;
  for (auto _ : state) {
    ed.form.ScrollLeftRight(columns);
    columns = -columns;
  }
}
BENCHMARK(BM_SidewaysScroll)->Unit(benchmark::kMicrosecond);

void BM_FormateLine(benchmark::State& state) {
  modSettings::LoadSettings();
  const auto source = SourceLines();
  if (source.empty()) {
    state.SkipWithError("set BASIC_SOURCES to a folder of BASIC programs (bench/run does)");
    return;
  }
  std::vector<std::string> lines;
  size_t bytes = 0;
  while (bytes < 4 << 20)
    for (const auto& l : source) {
      lines.push_back(l);
      bytes += l.size();
    }
  Load(lines);
  for (auto _ : state)
    for (int y = 0; y < modSTR::LineCount(); ++y) FormateLine(y);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FormateLine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // the glyphs need a font database, the side-by-side cases widgets
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
