// What recording steps costs a keystroke in a large document, and how long a
// million-line paste takes to undo and redo (see bench/run).
#include <benchmark/benchmark.h>

#include "corpus.h"
#include "editor_fixture.h"

namespace {

constexpr int32_t kMiddle = 500000;

// The million-line document, started, with the cursor at the end of its
// middle line and that line in view.
bool StartLarge(TestEditor& ed, benchmark::State& state) {
  const auto lines = RepeatedLines(1000000);
  if (lines.empty()) {
    state.SkipWithError("set BASIC_SOURCES to a folder of BASIC programs (bench/run does)");
    return false;
  }
  ed.Start();
  ed.Load(lines);
  frmMain& f = ed.form;
  f.CurY = kMiddle;
  f.CurX = f.WantX = static_cast<int32_t>(modSTR::Lines[kMiddle].Text.size());
  f.UnSelect();
  f.TopLine = kMiddle - 10;
  f.scOCYP = kMiddle;
  f.scOYP = -1;
  f.DrawBOX();
  return true;
}

// One typed character, with its repaint; the line is put back between
// iterations so that every one types into the same line.
void TypeOne(TestEditor& ed, benchmark::State& state) {
  frmMain& f = ed.form;
  for (auto _ : state) {
    int16_t code = 'a';
    f.pc_KeyPress(code);
    state.PauseTiming();
    modSTR::Lines[kMiddle].Text.pop_back();
    --f.CurX;
    f.UnSelect();
    state.ResumeTiming();
  }
}

void BM_TypeInTheMiddleRecorded(benchmark::State& state) {
  TestEditor ed;
  if (!StartLarge(ed, state)) return;
  TypeOne(ed, state);
}
BENCHMARK(BM_TypeInTheMiddleRecorded)->Unit(benchmark::kMicrosecond);

// The same keystroke with recording off: inside an open recording the
// command runs as it would with no history at all.
void BM_TypeInTheMiddleNotRecorded(benchmark::State& state) {
  TestEditor ed;
  if (!StartLarge(ed, state)) return;
  ed.form.History.Begin(Caret{}, 0, StepKind::Other);
  TypeOne(ed, state);
  ed.form.ClearHistory();  // nothing of the open recording is kept
  ed.form.History.End(Caret{});
}
BENCHMARK(BM_TypeInTheMiddleNotRecorded)->Unit(benchmark::kMicrosecond);

// A million lines pasted into a small document, then undone (undo: true) or
// redone, each with its repaint.
void UndoRedoPaste(benchmark::State& state, bool undo) {
  const std::string text = JoinCrLf(RepeatedLines(1000000));
  if (text.empty()) {
    state.SkipWithError("set BASIC_SOURCES to a folder of BASIC programs (bench/run does)");
    return;
  }
  TestEditor ed;
  ed.Start();
  ed.Load({"x = 1", "end"});
  ed.host.clipboard = text;
  int16_t paste = 22;
  ed.form.pc_KeyPress(paste);
  for (auto _ : state) {
    if (!undo) {
      state.PauseTiming();
      ed.form.Undo();
      state.ResumeTiming();
      ed.form.Redo();
    } else {
      ed.form.Undo();
      state.PauseTiming();
      ed.form.Redo();
      state.ResumeTiming();
    }
  }
  if (modSTR::LineCount() != 1000001) state.SkipWithError("the paste did not come back whole");
}

void BM_UndoMillionLinePaste(benchmark::State& state) {
  UndoRedoPaste(state, true);
}
BENCHMARK(BM_UndoMillionLinePaste)->Unit(benchmark::kMillisecond);

void BM_RedoMillionLinePaste(benchmark::State& state) {
  UndoRedoPaste(state, false);
}
BENCHMARK(BM_RedoMillionLinePaste)->Unit(benchmark::kMillisecond);

}  // namespace
