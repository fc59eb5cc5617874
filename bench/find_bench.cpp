// Find Next, Replace All and its undo, and opening the find dialog on a huge
// selection, through the real window (see bench/run).
#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QPushButton>

#include "corpus.h"
#include "editor_window.h"

namespace {

// The million-line document with a mark of its own on every line (all) or on
// the last only; empty when there are no sources.
std::vector<std::string> Marked(bool all) {
  auto lines = RepeatedLines(1000000);
  for (size_t i = all ? 0 : lines.size() - 1; i < lines.size(); ++i) lines[i] += " ' qzx";
  return lines;
}

bool NoSources(benchmark::State& state, const std::vector<std::string>& lines) {
  if (!lines.empty()) return false;
  state.SkipWithError("set BASIC_SOURCES to a folder of BASIC programs (bench/run does)");
  return true;
}

// F3 from the top of a 1,000,000-line document whose only hit is on its last
// line, with the repaint that shows it.
void BM_FindNextToTheLastLine(benchmark::State& state) {
  const auto lines = Marked(false);
  if (NoSources(state, lines)) return;
  EditorWindow ed;
  ed.Load(lines);
  ed.Form().SearchLine = "QZX";
  ed.Form().SearchChosen = true;
  for (auto _ : state) {
    state.PauseTiming();
    ed.PutCursor(0, 0);
    state.ResumeTiming();
    ed.Key(Qt::Key_F3);
  }
  if (ed.Form().CurY != 999999) state.SkipWithError("F3 did not find the last line");
}
BENCHMARK(BM_FindNextToTheLastLine)->Unit(benchmark::kMillisecond);

// The replace dialog open on 1,000,000 lines that hold one hit each.
struct ReplaceWindow : EditorWindow {
  QPushButton* replaceAll = nullptr;
  explicit ReplaceWindow(const std::vector<std::string>& lines) {
    Load(lines);
    Form().mnuReplace_Click();
    window->Replace().SetText("qzx");
    QDialog* d = window->Replace().Window();
    d->findChild<QLineEdit*>("Text2")->setText("qzy");
    replaceAll = d->findChild<QPushButton*>("Command1_2");
  }
  bool AllReplaced() const {
    return modSTR::Lines[999999].Text.size() > 0 &&
           std::string_view(modSTR::Lines[999999].Text).ends_with("qzy");
  }
};

void BM_ReplaceAllMillionHits(benchmark::State& state) {
  const auto lines = Marked(true);
  if (NoSources(state, lines)) return;
  ReplaceWindow ed(lines);
  bool replaced = true;
  for (auto _ : state) {
    ed.replaceAll->click();
    state.PauseTiming();
    replaced = replaced && ed.AllReplaced();
    ed.Form().Undo();
    state.ResumeTiming();
  }
  if (!replaced) state.SkipWithError("Replace All missed hits");
}
BENCHMARK(BM_ReplaceAllMillionHits)->Unit(benchmark::kMillisecond);

// One Ctrl+Z after that Replace All.
void BM_UndoReplaceAllMillionHits(benchmark::State& state) {
  const auto lines = Marked(true);
  if (NoSources(state, lines)) return;
  ReplaceWindow ed(lines);
  for (auto _ : state) {
    state.PauseTiming();
    ed.replaceAll->click();
    state.ResumeTiming();
    ed.Key(Qt::Key_Z, Qt::ControlModifier);
  }
  if (ed.AllReplaced()) state.SkipWithError("Ctrl+Z did not undo Replace All");
}
BENCHMARK(BM_UndoReplaceAllMillionHits)->Unit(benchmark::kMillisecond);

// Ctrl+A, then Ctrl+F, on a 50 MB document: the find dialog opens with the
// first line of the selection.
void BM_SelectAllThenFind50MB(benchmark::State& state) {
  std::vector<std::string> lines;
  const auto source = SourceLines();
  for (size_t bytes = 0, i = 0; !source.empty() && bytes < (50u << 20); ++i) {
    lines.push_back(source[i % source.size()]);
    bytes += lines.back().size() + 2;
  }
  if (NoSources(state, lines)) return;
  EditorWindow ed;
  ed.Load(lines);
  for (auto _ : state) {
    state.PauseTiming();
    ed.window->Find().Hide();
    ed.PutCursor(0, 0);
    state.ResumeTiming();
    ed.Key(Qt::Key_A, Qt::ControlModifier);
    ed.Key(Qt::Key_F, Qt::ControlModifier);
  }
  if (ed.window->Find().Text().find("\r\n") == std::string::npos)
    state.SkipWithError("the box does not hold the first line and a line break");
}
BENCHMARK(BM_SelectAllThenFind50MB)->Unit(benchmark::kMillisecond);

}  // namespace
