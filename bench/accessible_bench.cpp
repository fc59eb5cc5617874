// A typed letter at line 500,000 of 1,000,000 with the accessibility bridge
// off and on. On, Qt has told the bridge that assistive technology listens,
// and after each key a screen reader's usual questions are asked: the caret,
// its line and its cell. (Offscreen, Qt hands the events to no one, so the
// bus's own cost is not in the figure.)
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QAccessibleInterface>

#include "corpus.h"
#include "editor_window.h"

namespace {

void BM_Keystroke_Accessible(benchmark::State& state) {
  static const auto lines = RepeatedLines(1000000);
  if (lines.empty()) {
    state.SkipWithError("set BASIC_SOURCES to a folder of BASIC programs (bench/run does)");
    return;
  }
  const bool on = state.range(0) == 1;
  const int y = 500000;
  EditorWindow w;
  w.Load(lines);
  w.PutCursor(static_cast<int>(lines[y].size()), y);
  QAccessible::setActive(on);
  QAccessibleTextInterface* text =
      QAccessible::queryAccessibleInterface(w.Canvas())->textInterface();
  int64_t asked = text->cursorPosition();  // the first sum over the lines above, once
  for (auto _ : state) {
    w.Key(Qt::Key_X);
    if (on) {
      const int caret = text->cursorPosition();
      int start = 0, end = 0;
      asked += text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end).size();
      asked += text->characterRect(caret).x();
    }
    state.PauseTiming();
    w.Key(Qt::Key_Backspace);
    state.ResumeTiming();
  }
  QAccessible::setActive(false);
  benchmark::DoNotOptimize(asked);
  state.SetLabel(on ? "bridge on" : "bridge off");
}
BENCHMARK(BM_Keystroke_Accessible)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace
