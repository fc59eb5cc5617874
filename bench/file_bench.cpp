// Opening the large document from disk up to its first paint, and saving it
// (see bench/run).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "corpus.h"
#include "fake_platform.h"
#include "platform/qt/files.h"
#include "platform/qt/glyph_font.h"

namespace {

struct FileEditor {
  FakeHost host;
  GlyphFont font;
  FakeListBox list{host};
  FakeMenu menu;
  FakeFindDialog find{host};
  QtFiles files{nullptr};
  frmMain form{platform::Services{&host, &font, &list, &menu, &find, &files}};
  FileEditor() {
    form.Form_Initialize();
    form.Form_Resize(817, 432);
  }
};

// The large files, removed when the program ends.
struct LargeFiles {
  std::string paths[2];  // LF, CR LF
  ~LargeFiles() {
    for (const std::string& path : paths)
      if (!path.empty()) std::filesystem::remove(path);
  }
} largeFiles;

// The 1,000,000 lines of the corpus as a file, LF or CR LF; written once.
const std::string& LargeFile(bool crlf) {
  std::string& path = largeFiles.paths[crlf];
  if (path.empty()) {
    std::string text = JoinCrLf(RepeatedLines(1000000));
    if (text.empty()) return path;
    if (!crlf) std::erase(text, '\r');  // the corpus has no CR of its own
    path = (std::filesystem::temp_directory_path() /
            ("tidybas-bench-" + std::to_string(::getpid()) + (crlf ? "-crlf" : "-lf") + ".bas"))
               .string();
    std::ofstream(path, std::ios::binary) << text;
  }
  return path;
}

void BM_OpenLargeFile(benchmark::State& state) {
  const std::string& path = LargeFile(state.range(0) != 0);
  if (path.empty()) return state.SkipWithError("BASIC_SOURCES is not set");
  const double bytes = static_cast<double>(std::filesystem::file_size(path));
  for (auto _ : state) {
    state.PauseTiming();
    {
      FileEditor ed;  // the demo, painted, as at start-up
      state.ResumeTiming();
      ed.form.OpenFile(path);
      state.PauseTiming();
      modSTR::Lines.assign(1, LineRec{});
    }
    state.ResumeTiming();
  }
  state.counters["MB"] = bytes / 1e6;
}
BENCHMARK(BM_OpenLargeFile)->ArgName("crlf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveLargeFile(benchmark::State& state) {
  const std::string& path = LargeFile(state.range(0) != 0);
  if (path.empty()) return state.SkipWithError("BASIC_SOURCES is not set");
  FileEditor ed;
  ed.form.OpenFile(path);
  for (auto _ : state)
    if (!ed.form.SaveFile()) return state.SkipWithError("the save failed");
  modSTR::Lines.assign(1, LineRec{});
}
BENCHMARK(BM_SaveLargeFile)->ArgName("crlf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
