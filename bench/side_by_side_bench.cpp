// The editor and QScintilla side by side, in this process and on the same
// text: each case has an Editor and a Qsci benchmark; compare their ratio.
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWheelEvent>
#include <fstream>
#include <memory>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "corpus.h"
#include "editor_window.h"
#include "platform/qt/cp1252.h"
#include "settings/settings.h"
#include "syntax/syntax.h"

namespace {

constexpr int SCLEX_VB = 8;  // Scintilla's Visual Basic lexer, the nearest to this dialect

const std::vector<std::string>& Million() {
  static const auto lines = RepeatedLines(1000000);
  return lines;
}
const std::vector<std::string>& Thousand() {
  static const auto lines = RepeatedLines(1000);
  return lines;
}
// The examples repeated up to 5 MB of text.
const std::vector<std::string>& FiveMegabytes() {
  static const auto lines = [] {
    const auto& all = Million();
    std::vector<std::string> out;
    for (size_t bytes = 0, i = 0; bytes < (5u << 20) && i < all.size(); ++i) {
      out.push_back(all[i]);
      bytes += all[i].size() + 2;
    }
    return out;
  }();
  return lines;
}
const std::string& MillionText() {
  static const std::string text = JoinCrLf(Million());
  return text;
}

// Heap in use, chunk overheads included: unlike the resident size it does not
// depend on what earlier cases left fragmented. What the line-text pool holds
// free for reuse is left out like the heap's own free blocks.
size_t HeapBytes() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd - LineText::PoolFreeBytes();
}

bool NoCorpus(benchmark::State& state) {
  if (!Million().empty()) return false;
  state.SkipWithError("set BASIC_SOURCES to a folder of BASIC programs (bench/run does)");
  return true;
}

struct QsciWindow {
  QsciScintilla sci;

  // The same view as the editor's canvas, or a 4K window.
  explicit QsciWindow(bool fourK = false) {
    sci.setEolMode(QsciScintilla::EolWindows);
    sci.SendScintilla(QsciScintillaBase::SCI_SETLEXER, SCLEX_VB);
    sci.SendScintilla(QsciScintillaBase::SCI_SETKEYWORDS, 0ul,
                      "dim as string integer print input if then else elseif end for to next "
                      "while wend do loop gosub goto return sub function call rem");
    sci.setMarginLineNumbers(0, true);
    sci.setMarginWidth(0, 40);
    sci.resize(fourK ? QSize(3840, 2160) : QSize(801, 416));
    sci.show();
    sci.activateWindow();
    (void)QTest::qWaitForWindowActive(&sci);
    sci.setFocus();
    QApplication::processEvents();
  }
  void Load(const QString& text) { sci.setText(text); }
  void Load(const std::vector<std::string>& lines) { Load(cp1252::ToUnicode(JoinCrLf(lines))); }
  int LineCount() const { return sci.lines(); }
  // The cursor at column x of line y, that line at the top of the view.
  void PutCursor(int x, int y) {
    sci.setCursorPosition(y, x);
    sci.setFirstVisibleLine(y);
    Repaint();
  }
  void Repaint() { sci.viewport()->repaint(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(&sci, key, mods);
    Repaint();
  }
};

QString MillionQString() {
  return cp1252::ToUnicode(MillionText());
}

// --- start-up: the window made, shown and painted with its first document ---

void BM_StartUp_Editor(benchmark::State& state) {
  for (auto _ : state) EditorWindow ed;
}
BENCHMARK(BM_StartUp_Editor)->Unit(benchmark::kMillisecond);

void BM_StartUp_Qsci(benchmark::State& state) {
  for (auto _ : state) {
    QsciWindow q;
    q.Load(QStringLiteral("' by QEL\r\nDim NAME$ As String\r\nEnd"));
    q.Repaint();
  }
}
BENCHMARK(BM_StartUp_Qsci)->Unit(benchmark::kMillisecond);

// --- paste of 1,000,000 lines ---

// What the clipboard holds: the text as another program puts it there (LF
// between lines, handed over as Qt's own string), or the editor's own copy
// of it (UTF-8 bytes, which Qt decodes when the text is asked for).
void BM_Paste_Editor(benchmark::State& state) {
  if (NoCorpus(state)) return;
  EditorWindow ed;
  if (state.range(0) == 0) {
    QString lf = MillionQString();
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(lf);
  } else {
    ed.Load(Million());
    ed.Key(Qt::Key_A, Qt::ControlModifier);
    ed.Key(Qt::Key_C, Qt::ControlModifier);
  }
  for (auto _ : state) {
    state.PauseTiming();
    ed.Load({""});
    state.ResumeTiming();
    ed.Key(Qt::Key_V, Qt::ControlModifier);
  }
  if (modSTR::LineCount() != 1000000) state.SkipWithError("the paste lost lines");
  state.SetLabel(state.range(0) == 0 ? "another program's text" : "the editor's own copy");
}
BENCHMARK(BM_Paste_Editor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Paste_Qsci(benchmark::State& state) {
  if (NoCorpus(state)) return;
  QsciWindow q;
  const QString text = MillionQString();
  for (auto _ : state) {
    state.PauseTiming();
    q.sci.clear();
    state.ResumeTiming();
    q.Load(text);
    q.Repaint();
  }
}
BENCHMARK(BM_Paste_Qsci)->Unit(benchmark::kMillisecond);

// --- select all + copy ---

void BM_SelectAllCopy_Editor(benchmark::State& state) {
  if (NoCorpus(state)) return;
  EditorWindow ed;
  ed.Load(Million());
  for (auto _ : state) {
    ed.Key(Qt::Key_A, Qt::ControlModifier);
    ed.Key(Qt::Key_C, Qt::ControlModifier);
  }
}
BENCHMARK(BM_SelectAllCopy_Editor)->Unit(benchmark::kMillisecond);

void BM_SelectAllCopy_Qsci(benchmark::State& state) {
  if (NoCorpus(state)) return;
  QsciWindow q;
  q.Load(MillionQString());
  for (auto _ : state) {
    q.sci.selectAll();
    q.sci.copy();
  }
}
BENCHMARK(BM_SelectAllCopy_Qsci)->Unit(benchmark::kMillisecond);

// --- memory after the paste and after colouring every line ---

void BM_Memory_Editor(benchmark::State& state) {
  if (NoCorpus(state)) return;
  const double text = static_cast<double>(MillionText().size());
  for (auto _ : state) {
    EditorWindow ed;
    ed.Load({""});
    QString lf = MillionQString();
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(lf);
    lf.clear();
    const size_t before = HeapBytes();
    ed.Key(Qt::Key_V, Qt::ControlModifier);
    const size_t pasted = HeapBytes();
    // What scrolling through the whole document leaves behind.
    for (int32_t y = 0; y < modSTR::LineCount(); ++y) FormateLine(y);
    const size_t coloured = HeapBytes();
    state.counters["pasted_x_text"] = static_cast<double>(pasted - before) / text;
    state.counters["coloured_x_text"] = static_cast<double>(coloured - before) / text;
    QGuiApplication::clipboard()->clear();
    modSTR::Lines.assign(1, LineRec{});
  }
}
BENCHMARK(BM_Memory_Editor)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Memory_Qsci(benchmark::State& state) {
  if (NoCorpus(state)) return;
  const double text = static_cast<double>(MillionText().size());
  for (auto _ : state) {
    QsciWindow q;
    QString all = MillionQString();
    const size_t before = HeapBytes();
    q.Load(all);
    const size_t pasted = HeapBytes();
    q.sci.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l);
    const size_t coloured = HeapBytes();
    state.counters["pasted_x_text"] = static_cast<double>(pasted - before) / text;
    state.counters["coloured_x_text"] = static_cast<double>(coloured - before) / text;
  }
}
BENCHMARK(BM_Memory_Qsci)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- Enter and Backspace-join in the middle of a big and a small document ---

// Line y split after its first word, so that Backspace at column 0 joins it back.
int SplitColumn(const std::vector<std::string>& lines, int y) {
  const std::string& t = lines[y];
  const size_t at = t.find(' ', t.find_first_not_of(' '));
  return at == std::string::npos ? static_cast<int>(t.size()) / 2 : static_cast<int>(at);
}

const std::vector<std::string>& Doc(int64_t lines) {
  return lines == 1000 ? Thousand() : Million();
}

// Enter at column c of line y, then Backspace at column 0 joining the line
// back, timing one of the two.
template <class Window>
void EnterBackspace(benchmark::State& state) {
  if (NoCorpus(state)) return;
  const auto& lines = Doc(state.range(0));
  const int y = static_cast<int>(state.range(0) / 2);
  const bool enter = state.range(1) == 0;
  Window w(false);
  w.Load(lines);
  w.PutCursor(SplitColumn(lines, y), y);
  auto untimed = [&](Qt::Key key) {
    state.PauseTiming();
    w.Key(key);
    state.ResumeTiming();
  };
  for (auto _ : state) {
    if (enter) {
      w.Key(Qt::Key_Return);
      untimed(Qt::Key_Backspace);
    } else {
      untimed(Qt::Key_Return);
      w.Key(Qt::Key_Backspace);
    }
  }
  if (w.LineCount() != static_cast<int>(lines.size())) state.SkipWithError("lines lost");
  state.SetLabel(enter ? "Enter" : "Backspace-join");
}

void BM_EnterBackspace_Editor(benchmark::State& state) {
  EnterBackspace<EditorWindow>(state);
}
BENCHMARK(BM_EnterBackspace_Editor)
    ->ArgsProduct({{1000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_EnterBackspace_Qsci(benchmark::State& state) {
  EnterBackspace<QsciWindow>(state);
}
BENCHMARK(BM_EnterBackspace_Qsci)
    ->ArgsProduct({{1000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// --- a typed key with its repaint: top of 5 MB, line 500,000 of 1,000,000, and 4K ---

// range(0): 0 top of 5 MB, 1 line 500,000 of 1,000,000, 2 top of 5 MB in a 3840 x 2160 window
const std::vector<std::string>& KeyDoc(int64_t where) {
  return where == 1 ? Million() : FiveMegabytes();
}
const char* KeyLabel(int64_t where) {
  return where == 0 ? "top of 5 MB" : where == 1 ? "line 500000 of 1000000" : "3840x2160";
}

// A typed letter at the end of a line; the Backspace that takes it away again
// is not timed.
template <class Window>
void Keystroke(benchmark::State& state) {
  if (NoCorpus(state)) return;
  const auto& lines = KeyDoc(state.range(0));
  const int y = state.range(0) == 1 ? 500000 : 3;
  Window w(state.range(0) == 2);
  w.Load(lines);
  w.PutCursor(static_cast<int>(lines[y].size()), y);
  for (auto _ : state) {
    w.Key(Qt::Key_X);
    state.PauseTiming();
    w.Key(Qt::Key_Backspace);
    state.ResumeTiming();
  }
  state.SetLabel(KeyLabel(state.range(0)));
}

void BM_Keystroke_Editor(benchmark::State& state) {
  Keystroke<EditorWindow>(state);
}
BENCHMARK(BM_Keystroke_Editor)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_Keystroke_Qsci(benchmark::State& state) {
  Keystroke<QsciWindow>(state);
}
BENCHMARK(BM_Keystroke_Qsci)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// --- a full repaint of the view and a wheel notch, on the 1,000,000 lines ---

void BM_Repaint_Editor(benchmark::State& state) {
  if (NoCorpus(state)) return;
  EditorWindow ed;
  ed.Load(Million());
  ed.PutCursor(0, 500000);
  for (auto _ : state) {
    ed.Form().Shown.Forget();  // all of it, as a scroll paints
    ed.Form().scOYP = -1;
    ed.Form().DrawBOX();
  }
}
BENCHMARK(BM_Repaint_Editor)->Unit(benchmark::kMicrosecond);

void BM_Repaint_Qsci(benchmark::State& state) {
  if (NoCorpus(state)) return;
  QsciWindow q;
  q.Load(MillionQString());
  q.PutCursor(0, 500000);
  for (auto _ : state) q.Repaint();
}
BENCHMARK(BM_Repaint_Qsci)->Unit(benchmark::kMicrosecond);

// One notch down, then one up, alternately; each shown at once.
void Wheel(QWidget* target, int delta) {
  const QPointF at(200, 200);
  QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &e);
}

void BM_Wheel_Editor(benchmark::State& state) {
  if (NoCorpus(state)) return;
  EditorWindow ed;
  ed.Load(Million());
  ed.PutCursor(0, 500000);
  int delta = -120;
  for (auto _ : state) {
    Wheel(ed.Canvas(), delta);
    delta = -delta;
  }
}
BENCHMARK(BM_Wheel_Editor)->Unit(benchmark::kMicrosecond);

void BM_Wheel_Qsci(benchmark::State& state) {
  if (NoCorpus(state)) return;
  QsciWindow q;
  q.Load(MillionQString());
  q.PutCursor(0, 500000);
  int delta = -120;
  for (auto _ : state) {
    Wheel(q.sci.viewport(), delta);
    q.Repaint();
    delta = -delta;
  }
}
BENCHMARK(BM_Wheel_Qsci)->Unit(benchmark::kMicrosecond);

// --- colouring the 1,000,000 lines ---

void BM_ColourAll_Editor(benchmark::State& state) {
  if (NoCorpus(state)) return;
  modSettings::LoadSettings();
  modSTR::Lines.assign(Million().size(), LineRec{});
  for (size_t i = 0; i < Million().size(); ++i) modSTR::Lines[i].Text = Million()[i];
  for (auto _ : state)
    for (int32_t y = 0; y < modSTR::LineCount(); ++y) FormateLine(y);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MillionText().size()));
  modSTR::Lines.assign(1, LineRec{});
}
BENCHMARK(BM_ColourAll_Editor)->Unit(benchmark::kMillisecond);

void BM_ColourAll_Qsci(benchmark::State& state) {
  if (NoCorpus(state)) return;
  QsciWindow q;
  q.Load(MillionQString());
  for (auto _ : state) {
    q.sci.SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
    q.sci.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MillionText().size()));
}
BENCHMARK(BM_ColourAll_Qsci)->Unit(benchmark::kMillisecond);

}  // namespace
