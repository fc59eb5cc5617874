// What recording steps costs a keystroke in a large document, and how long a
// million-line paste takes to undo and redo (see bench/run).
#include <benchmark/benchmark.h>

#include <chrono>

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

// Typed characters in the middle line, with their repaints, recorded and not
// recorded in turn, so that both meet the same load of a busy machine. Each
// turn types a run of characters, as a typist does, and puts the line back
// afterwards, outside the time. Inside an open recording a command runs as it
// would with no history at all; that recording is closed outside the time.
void BM_TypeInTheMiddle(benchmark::State& state) {
  constexpr int kRun = 8;
  TestEditor ed;
  if (!StartLarge(ed, state)) return;
  frmMain& f = ed.form;
  using Clock = std::chrono::steady_clock;
  Clock::duration recorded{}, plain{};
  auto type = [&](Clock::duration& total) {
    for (int i = 0; i < kRun; ++i) {
      int16_t code = 'a';
      const auto t0 = Clock::now();
      f.pc_KeyPress(code);
      total += Clock::now() - t0;
    }
  };
  auto putBack = [&] {
    LineText& text = modSTR::Lines[kMiddle].Text;
    text.resize(text.size() - kRun);
    f.CurX -= kRun;
    f.UnSelect();
  };
  auto typePlain = [&] {
    const Caret here{f.CurX, f.CurY, f.CurX, f.CurY, f.CurX, f.CurY};
    f.History.Begin(here, f.TopLine, StepKind::Other);
    type(plain);
    putBack();
    f.History.End(here);
  };
  bool recordedFirst = true;  // the order alternates, so that neither always follows the other
  for (auto _ : state) {
    if (!recordedFirst) typePlain();
    type(recorded);
    putBack();
    if (recordedFirst) typePlain();
    recordedFirst = !recordedFirst;
  }
  auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() /
           static_cast<double>(state.iterations() * kRun);
  };
  state.counters["recorded_us"] = us(recorded);
  state.counters["plain_us"] = us(plain);
  state.counters["ratio"] = us(recorded) / us(plain);
}
BENCHMARK(BM_TypeInTheMiddle)->Unit(benchmark::kMicrosecond);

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

// The whole million-line document selected and typed over, recorded, and that
// step undone: the case a user meets first when there is no undo.
void BM_TypeOverEverything(benchmark::State& state) {
  TestEditor ed;
  if (!StartLarge(ed, state)) return;
  frmMain& f = ed.form;
  for (auto _ : state) {
    int16_t all = 1, x = 'x';
    f.pc_KeyPress(all);
    f.pc_KeyPress(x);
    state.PauseTiming();
    f.Undo();
    state.ResumeTiming();
  }
  if (modSTR::LineCount() != 1000000) state.SkipWithError("the document did not come back whole");
}
BENCHMARK(BM_TypeOverEverything)->Unit(benchmark::kMillisecond);

void BM_UndoTypingOverEverything(benchmark::State& state) {
  TestEditor ed;
  if (!StartLarge(ed, state)) return;
  frmMain& f = ed.form;
  for (auto _ : state) {
    state.PauseTiming();
    int16_t all = 1, x = 'x';
    f.pc_KeyPress(all);
    f.pc_KeyPress(x);
    state.ResumeTiming();
    f.Undo();
  }
  if (modSTR::LineCount() != 1000000) state.SkipWithError("the document did not come back whole");
}
BENCHMARK(BM_UndoTypingOverEverything)->Unit(benchmark::kMillisecond);

}  // namespace
