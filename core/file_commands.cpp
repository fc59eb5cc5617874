// Opening and saving the document's file, and never losing unsaved work.
#include <algorithm>

#include "core/document_file.h"
#include "core/frm_main.h"
#include "core/line_store.h"

using modSTR::Lines;
using Answer = platform::Files::Answer;

namespace {

void Bind(frmMain& f, const std::string& path) {
  f.FilePath = path;
  f.FileName = docfile::BaseName(path);
  f.UpdateCaption();
}

// The document becomes this text as start-up builds the demo: the first
// screenful coloured, the cursor at the start, nothing selected.
void Show(frmMain& f, std::string text, const std::string& path) {
  f.SourceText = std::move(text);
  f.SplitText();
  f.SourceText = std::string();  // the lines hold it now
  f.CurX = f.CurY = f.WantX = 0;
  f.UnSelect();
  f.TopLine = 0;
  // The line the cursor was on belongs to the old document: nothing to tidy.
  f.scOCYP = 0;
  f.CalcScrollPos();
  f.ClearHistory();
  Bind(f, path);
  f.scOYP = -1;
  f.DrawBOX();
}

// How many of the characters read as "?" a save would still overwrite: the
// user may have deleted some of them since.
int64_t StillReplaced(const frmMain& f) {
  if (f.FileReplaced == 0) return 0;
  int64_t marks = 0;
  for (size_t y = 0; y < Lines.size() && marks < f.FileReplaced; ++y)
    marks += std::count(Lines[y].Text.begin(), Lines[y].Text.end(), '?');
  return std::min(marks, f.FileReplaced);
}

bool Write(frmMain& f, const std::string& path) {
  const int64_t lost = path == f.FilePath ? StillReplaced(f) : 0;
  if (lost > 0) {
    switch (f.svc.files->AskLossySave(docfile::SaveLossy(path, lost))) {
      case Answer::Save:
        break;
      case Answer::SaveAs:
        return f.SaveFileAs();
      default:
        return false;
    }
  }
  std::string error;
  if (!f.svc.files->Write(path, docfile::Encode(Lines, f.FileFormat), error)) {
    f.svc.files->ShowMessage(docfile::SaveFailed(path, error));
    return false;
  }
  f.FileReplaced = 0;  // the file holds what the document shows now
  f.MarkSaved();
  if (path != f.FilePath) Bind(f, path);
  return true;
}

}  // namespace

bool frmMain::OpenFile(const std::string& path) {
  // Asked first, so that a save of this very file is what gets read.
  if (!SaveChanges()) return false;
  std::string bytes, error;
  bool read = svc.files->Read(path, bytes, error);
  if (read) {
    error = docfile::SizeError(bytes.size());
    read = error.empty();
  }
  if (!read) {
    svc.files->ShowMessage(docfile::OpenFailed(path, error));
    return false;
  }
  docfile::Decoded file = docfile::Decode(bytes);
  bytes = std::string();  // not held twice while the lines are built
  FileFormat = file.format;
  FileReplaced = file.replaced;
  Show(*this, std::move(file.text), path);
  if (FileReplaced > 0) svc.files->ShowMessage(docfile::OpenedLossy(path, FileReplaced));
  return true;
}

void frmMain::NewFile(const std::string& path) {
  FileFormat = docfile::Format{};
  FileReplaced = 0;
  Show(*this, std::string(), path);
}

void frmMain::NewDocument() {
  if (SaveChanges()) NewFile(std::string());
}

void frmMain::AskOpenFile() {
  if (const std::string path = svc.files->AskOpenPath(FilePath); !path.empty()) OpenFile(path);
}

bool frmMain::SaveFile() {
  return FilePath.empty() ? SaveFileAs() : Write(*this, FilePath);
}

bool frmMain::SaveFileAs() {
  const std::string path = svc.files->AskSavePath(FilePath);
  return !path.empty() && Write(*this, path);
}

bool frmMain::SaveChanges() {
  if (!Modified()) return true;
  switch (svc.files->AskSaveChanges(docfile::UnsavedChanges(FilePath))) {
    case Answer::Save:
      return SaveFile();
    case Answer::Discard:
      return true;
    default:
      return false;
  }
}
