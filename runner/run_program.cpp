// F5: the document runs in an interpreter, its output goes to the "Output"
// window, and the lines its messages name lead back into the document.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/document_file.h"
#include "core/frm_main.h"
#include "core/line_store.h"
#include "runner/run_command.h"
#include "runner/run_session.h"

using modSTR::Lines;

namespace {

std::map<std::string, std::string> ReadSettings(platform::Files& files) {
  const std::string path = run::SettingsPath();
  std::string text, error;
  platform::FileStamp stamp;
  if (path.empty() || !files.Read(path, text, error, stamp)) return {};
  return run::ParseSettings(text);
}

// A folder of its own in the system's temporary folder, so that two editors
// running at once never share a copy; empty when none can be made.
std::string MakeTempDir() {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path dir = base / ("tidybas-run-" + std::to_string(random()));
    if (std::filesystem::create_directory(dir, ec)) return dir.string();
  }
  return {};
}

}  // namespace

void run::Session::RemoveCopy() {
  if (tempDir.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(tempDir, ec);
  tempDir.clear();
}

std::string run::ExitText(int code, bool crashed) {
  return crashed ? "Ended (stopped or crashed)" : "Exit status " + std::to_string(code);
}

void frmMain::RunProgram() {
  if (!svc.runner) return;  // a desktop that cannot run programs
  if (svc.runner->Running()) {
    if (!svc.runner->AskRestart()) return;
    svc.runner->Stop();
  }
  const std::string ext = FilePath.empty() ? "bas" : run::Extension(FilePath);
  const run::Choice choice = run::Choose(ext, RunWith, ReadSettings(*svc.files));
  // The program and its placeholder only: the file is not known yet.
  const std::vector<std::string> command = run::Arguments(choice.command, "");
  const char* path = std::getenv("PATH");
  const std::string program = run::FindProgram(command[0], path ? path : "");
  if (program.empty()) {
    svc.files->ShowMessage(run::NotInstalled(command[0], choice.package));
    return;
  }

  auto session = std::make_unique<run::Session>();
  std::string file = FilePath;
  if (FilePath.empty() || Modified()) {
    // The document as it stands, under the file's name, so that messages
    // name it and the interpreter sees the right extension.
    session->tempDir = MakeTempDir();
    const std::string name = FilePath.empty() ? "untitled.bas" : docfile::BaseName(FilePath);
    file = (std::filesystem::path(session->tempDir) / name).string();
    std::string error;
    platform::FileStamp written;
    if (session->tempDir.empty() ||
        !svc.files->Write(file, docfile::Encode(Lines, FileFormat), error, written)) {
      svc.files->ShowMessage(docfile::SaveFailed(file, error));
      return;
    }
  }
  std::vector<std::string> argv = run::Arguments(choice.command, file);
  argv[0] = program;
  session->dialect = run::DialectOf(program);
  session->endPrompt = choice.endPrompt;
  session->status = "Running";
  for (int32_t y = 0; y < modSTR::LineCount(); ++y)
    if (const int64_t label = run::LineLabel(Lines[y].Text); label >= 0)
      session->labels.emplace(label, y);

  const std::string dir =
      FilePath.empty() ? session->tempDir : std::filesystem::path(FilePath).parent_path().string();
  RunSession = std::move(session);
  std::string error;
  if (!svc.runner->Start(argv, dir, error)) {
    RunSession->status = error;
    RunSession->RemoveCopy();
    svc.files->ShowMessage("\"" + program + "\" could not be started: " + error);
  }
}

void frmMain::RunOutput(const std::string& bytes) {
  if (!RunSession) return;
  run::Session& s = *RunSession;
  s.output.Append(bytes);
  if (!s.inputClosed && !s.endPrompt.empty() && s.output.Partial() == s.endPrompt) {
    s.inputClosed = true;
    svc.runner->CloseInput();
  }
  svc.runner->Refresh();
}

void frmMain::RunInput(const std::string& line) {
  if (!RunSession || !svc.runner->Running() || RunSession->inputClosed) return;
  RunSession->output.Append(line + "\n");  // as a terminal echoes it
  svc.runner->Write(line + "\n");
  svc.runner->Refresh();
}

void frmMain::RunFinished(int code, bool crashed) {
  if (!RunSession) return;
  RunSession->output.Finish();
  RunSession->status = run::ExitText(code, crashed);
  RunSession->RemoveCopy();
  svc.runner->Refresh();
}

void frmMain::RunLink(size_t index) {
  if (!RunSession) return;
  const int32_t y = RunSession->Target(index);
  if (y < 0 || y >= modSTR::LineCount()) return;
  // A move like a click's, recorded so that the step before it ends here.
  if (Recorded(StepKind::Other, [&] { RunLink(index); })) return;
  CurY = y;
  CurX = WantX = 0;
  UnSelect();
  Lines[y].Mark = 1;
  ShowLine(y);
  svc.host->FocusCanvas();
  scOYP = -1;
  DrawBOX();
}
