// Opening and saving the document's file, never losing unsaved work, and
// noticing what other programs did to the file meanwhile.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/document_file.h"
#include "core/frm_main.h"
#include "core/line_store.h"
#include "core/recovery.h"

using modSTR::Lines;
using Answer = platform::Files::Answer;
using platform::FileStamp;

namespace {

// While one lives, an activation of the window leaves the file alone: the
// command's own dialogs and writes are under way.
class FileCommand {
 public:
  explicit FileCommand(frmMain& f) : f_(f) { ++f_.FileCommands; }
  ~FileCommand() { --f_.FileCommands; }
  FileCommand(const FileCommand&) = delete;
  FileCommand& operator=(const FileCommand&) = delete;

 private:
  frmMain& f_;
};

// A long open or save shows that it works: after half a second the busy
// pointer, and the part done in the caption, which the window keeps painting.
class FileProgress {
 public:
  FileProgress(frmMain& f, const char* doing, const std::string& path)
      : f_(f), what_(doing + docfile::BaseName(path) + "\u2026 "), start_(f.svc.host->Clock()) {}
  ~FileProgress() {
    if (!shown_) return;
    f_.svc.host->SetBusy(false);
    f_.UpdateCaption();
  }
  FileProgress(const FileProgress&) = delete;
  FileProgress& operator=(const FileProgress&) = delete;

  // A step that makes up the part from..to of the whole, told from 0 to 1.
  platform::Progress Part(double from, double to) {
    return [this, from, to](double done) { Show(from + (to - from) * done); };
  }

 private:
  static constexpr double kBusyAfter = 0.5, kEvery = 0.1;  // seconds

  void Show(double done) {
    const double now = f_.svc.host->Clock();
    if (now - start_ < kBusyAfter || (shown_ && now - told_ < kEvery)) return;
    if (!shown_) f_.svc.host->SetBusy(true);
    shown_ = true;
    told_ = now;
    f_.svc.host->SetCaption(what_ + std::to_string(std::lround(done * 100)) + "%");
    f_.svc.host->KeepPainting();
  }

  frmMain& f_;
  const std::string what_;
  const double start_;
  double told_ = 0;
  bool shown_ = false;
};

void Bind(frmMain& f, const std::string& path) {
  f.FilePath = path;
  f.FileName = docfile::BaseName(path);
  f.UpdateCaption();
}

// The document becomes this text as start-up builds the demo: the first
// screenful coloured, the cursor at the start, nothing selected; its lines
// are kept as read.
void Show(frmMain& f, std::string text, const std::string& path,
          scan::Break brk = scan::Break::CrLf) {
  f.SourceText = std::move(text);
  f.SplitText(true, brk);        // a new file's empty text reads no line
  f.SourceText = std::string();  // the lines hold it now
  f.CurX = f.CurY = f.WantX = 0;
  f.UnSelect();
  f.TopLine = f.LeftCol = 0;
  // The line the cursor was on belongs to the old document: nothing to tidy.
  f.scOCYP = 0;
  f.CalcScrollPos();
  f.ClearHistory();
  Bind(f, path);
  f.scOYP = -1;
  f.DrawBOX();
}

// A state of the file that the user has been told or asked about: the
// window's activation leaves it alone while the document stays as modified
// as it was then.
void Keep(frmMain& f, const FileStamp& stamp) {
  f.KeptStamp = stamp;
  f.KeptModified = f.Modified();
}

// The whole file, when it fits; otherwise the user is told why not.
bool ReadFile(frmMain& f, const std::string& path, std::string& bytes, FileStamp& stamp,
              const platform::Progress& progress) {
  std::string error;
  bool read = f.svc.files->Read(path, bytes, error, stamp, progress);
  if (read) {
    error = docfile::SizeError(bytes.size());
    read = error.empty();
  }
  if (!read) f.svc.files->ShowMessage(docfile::OpenFailed(path, error));
  return read;
}

// The lines become those of fresh through the store's own operations, so that
// the history keeps what they were; the lines both share at the start and at
// the end stay as they are, marks and all.
void ReplaceLines(frmMain& f, const LineStore& fresh) {
  const size_t n = Lines.size(), m = fresh.size();
  size_t head = 0, tail = 0;
  while (head < n && head < m && Lines[head].Text == fresh[head].Text) ++head;
  while (tail < n - head && tail < m - head && Lines[n - 1 - tail].Text == fresh[m - 1 - tail].Text)
    ++tail;
  const size_t was = n - head - tail, now = m - head - tail;
  if (now > was) Lines.insert(Lines.begin() + head + was, now - was, LineRec{});
  if (was > now) Lines.erase(Lines.begin() + head + now, Lines.begin() + head + was);
  for (size_t i = 0; i < now; ++i) Lines[head + i].Text = fresh[head + i].Text;
  // A line's colours may follow from the lines above it.
  for (size_t y = head; y < Lines.size(); ++y) Lines[y].Parsed = 0;
  // The cursor keeps its line where the file still has it.
  f.CurY = std::min(f.CurY, modSTR::LineCount() - 1);
  f.CurX = std::min(f.CurX, static_cast<int32_t>(Lines[f.CurY].Text.size()));
  f.UnSelect();
  f.scOCYP = f.CurY;
  f.TopLine = std::min(f.TopLine, f.CurY);
  f.CalcScrollPos();
}

// The file as another program left it becomes the document, as one step that
// undo takes back; it is loaded as opening loads a file.
void Reload(frmMain& f) {
  std::string bytes;
  FileStamp stamp;
  LineStore fresh;
  docfile::Decoded file;
  {
    FileProgress shown(f, "Reloading ", f.FilePath);
    if (!ReadFile(f, f.FilePath, bytes, stamp, shown.Part(0, 0.4))) {
      Keep(f, f.svc.files->Stamp(f.FilePath));  // told once, not at every activation
      return;
    }
    file = docfile::Decode(bytes, shown.Part(0.4, 0.7));
    bytes = std::string();
    // Lines as the file has them.
    docfile::SplitLines(file.text, fresh, shown.Part(0.7, 1), true, file.LineBreak());
    file.text = std::string();
  }
  f.Recorded(StepKind::Other, [&] { ReplaceLines(f, fresh); });
  f.FileFormat = file.format;
  f.FileReplaced = file.replaced;
  f.DiskStamp = stamp;
  f.KeptStamp = FileStamp{};
  f.MarkSaved();
  f.scOYP = -1;
  f.DrawBOX();
  if (f.FileReplaced > 0)
    f.svc.files->ShowMessage(docfile::OpenedLossy(f.FilePath, f.FileReplaced));
}

// Typing that pauses this long gets its recovery copy written: within two
// seconds of the pause, never twice within a second.
constexpr int kRecoveryPause = 1000;

// The document as it is now, in a recovery copy of this editor's own.
void WriteRecoveryCopy(frmMain& f) {
  const int64_t me = f.svc.files->ProcessId();
  const std::string copy = f.svc.files->StateFolder() + recovery::CopyName(f.FilePath, me);
  if (!f.RecoveryCopy.empty() && f.RecoveryCopy != copy)
    f.svc.files->RemoveInBackground(f.RecoveryCopy);
  // The lines as they are, CR LF between them: what a load cuts them at.
  const docfile::Format joined{docfile::Encoding::Cp1252, false, true, false};
  f.svc.files->WriteInBackground(copy, recovery::Encode({f.FilePath, f.FileFormat, f.FileReplaced,
                                                         me, docfile::Encode(Lines, joined)}));
  f.RecoveryCopy = copy;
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

// A question before a save writes over the file: empty to write on (the
// answer was goOn), else what the save came to: Save As from the question
// saves elsewhere instead, any other answer stops it.
std::optional<bool> Settle(frmMain& f, const std::string& question,
                           const std::vector<Answer>& answers, Answer goOn) {
  const Answer answer = f.svc.files->Ask(question, answers);
  if (answer == goOn) return std::nullopt;
  return answer == Answer::SaveAs && f.SaveFileAs();
}

bool Write(frmMain& f, const std::string& path) {
  if (path == f.FilePath) {
    // Another program's changes are not overwritten unasked; once asked, the
    // window's activation asks no more about them.
    if (const FileStamp now = f.svc.files->Stamp(path); now != f.DiskStamp) {
      Keep(f, now);
      if (const auto done =
              Settle(f, docfile::ChangedBeforeSave(path, f.DiskStamp, now),
                     {Answer::Overwrite, Answer::SaveAs, Answer::Cancel}, Answer::Overwrite))
        return *done;
    }
  }
  // A file's mode is what its owner wants: a read-only one is not replaced,
  // although its folder would let the rename do that.
  if (f.svc.files->ReadOnly(path))
    return Settle(f, docfile::SaveReadOnly(path), {Answer::SaveAs, Answer::Cancel}, Answer::Save)
        .value_or(false);
  if (const int64_t lost = path == f.FilePath ? StillReplaced(f) : 0; lost > 0) {
    if (const auto done = Settle(f, docfile::SaveLossy(path, lost),
                                 {Answer::SaveAs, Answer::Save, Answer::Cancel}, Answer::Save))
      return *done;
  }
  std::string error;
  FileStamp stamp;
  bool written;
  {
    FileProgress shown(f, "Saving ", path);
    written = f.svc.files->Write(path, docfile::Encode(Lines, f.FileFormat, shown.Part(0, 0.3)),
                                 error, stamp, shown.Part(0.3, 1));
  }
  if (!written) {
    f.svc.files->ShowMessage(docfile::SaveFailed(path, error));
    return false;
  }
  f.DiskStamp = stamp;
  f.KeptStamp = FileStamp{};
  f.FileReplaced = 0;  // the file holds what the document shows now
  f.MarkSaved();
  if (path != f.FilePath) Bind(f, path);
  return true;
}

}  // namespace

bool frmMain::OpenFile(const std::string& path) {
  FileCommand busy(*this);
  // Asked first, so that a save of this very file is what gets read.
  if (!SaveChanges()) return false;
  {
    FileProgress shown(*this, "Opening ", path);
    std::string bytes;
    FileStamp stamp;
    if (!ReadFile(*this, path, bytes, stamp, shown.Part(0, 0.4))) return false;
    docfile::Decoded file = docfile::Decode(bytes, shown.Part(0.4, 0.7));
    bytes = std::string();  // not held twice while the lines are built
    FileFormat = file.format;
    FileReplaced = file.replaced;
    DiskStamp = stamp;
    KeptStamp = FileStamp{};
    LoadProgress = shown.Part(0.7, 1);
    Show(*this, std::move(file.text), path, file.LineBreak());
    LoadProgress = nullptr;
  }
  if (FileReplaced > 0) svc.files->ShowMessage(docfile::OpenedLossy(path, FileReplaced));
  OfferRecovery();
  return true;
}

void frmMain::NewFile(const std::string& path) {
  FileFormat = docfile::Format{};
  FileReplaced = 0;
  DiskStamp = path.empty() ? FileStamp{} : svc.files->Stamp(path);
  KeptStamp = FileStamp{};
  Show(*this, std::string(), path);
  if (!path.empty()) OfferRecovery();
}

void frmMain::NewDocument() {
  if (SaveChanges()) NewFile(std::string());
}

void frmMain::AskOpenFile() {
  FileCommand busy(*this);
  if (const std::string path = svc.files->AskOpenPath(FilePath); !path.empty()) OpenFile(path);
}

bool frmMain::SaveFile() {
  FileCommand busy(*this);
  return FilePath.empty() ? SaveFileAs() : Write(*this, FilePath);
}

bool frmMain::SaveFileAs() {
  FileCommand busy(*this);
  const std::string path = svc.files->AskSavePath(FilePath);
  return !path.empty() && Write(*this, path);
}

bool frmMain::SaveChanges() {
  FileCommand busy(*this);
  if (!Modified()) return true;
  switch (svc.files->Ask(docfile::UnsavedChanges(FilePath),
                         {Answer::Save, Answer::Discard, Answer::Cancel})) {
    case Answer::Save:
      return SaveFile();
    case Answer::Discard:
      return true;
    default:
      return false;
  }
}

void frmMain::Form_Activate() {
  if (FileCommands > 0 || FilePath.empty()) return;
  FileCommand busy(*this);
  const FileStamp now = svc.files->Stamp(FilePath);
  // A file that went away is asked about at the next save.
  if (!now.exists || now == DiskStamp) return;
  if (now == KeptStamp && Modified() == KeptModified) return;  // dealt with already
  if (Modified()) {
    Keep(*this, now);
    if (svc.files->Ask(docfile::ChangedWhileModified(FilePath),
                       {Answer::Reload, Answer::KeepMine}) != Answer::Reload)
      return;
  }
  Reload(*this);
}

void frmMain::FollowRecovery() {
  if (Modified()) {
    svc.host->SetRecoveryTimer(kRecoveryPause);  // once the user pauses
  } else if (!RecoveryCopy.empty()) {
    svc.host->SetRecoveryTimer(0);
    svc.files->RemoveInBackground(RecoveryCopy);
    RecoveryCopy.clear();
  }
}

void frmMain::RecoveryTimer_Timer() {
  // A save or a question under way: the copy waits for it.
  if (FileCommands > 0) return svc.host->SetRecoveryTimer(kRecoveryPause);
  if (Modified()) WriteRecoveryCopy(*this);
}

void frmMain::OfferRecovery() {
  FileCommand busy(*this);
  // The newest copy of this document whose editor is no longer running.
  const std::string folder = svc.files->StateFolder();
  const int64_t me = svc.files->ProcessId();
  std::string found;
  recovery::Copy copy;
  FileStamp copyStamp;
  for (const std::string& name : svc.files->List(folder)) {
    int64_t writer = 0;
    if (!recovery::IsCopyOf(name, FilePath, writer) || writer == me ||
        svc.files->ProcessRunning(writer))
      continue;
    std::string bytes, error;
    FileStamp stamp;
    recovery::Copy c;
    if (!svc.files->Read(folder + name, bytes, error, stamp) || !recovery::Decode(bytes, c) ||
        c.path != FilePath || (!found.empty() && stamp.modified <= copyStamp.modified))
      continue;
    found = folder + name;
    copy = std::move(c);
    copyStamp = stamp;
  }
  if (found.empty()) return;
  const bool fileIsNewer = DiskStamp.exists && DiskStamp.modified > copyStamp.modified;
  switch (svc.files->Ask(docfile::RecoveryOffer(FilePath, fileIsNewer),
                         {Answer::Recover, Answer::Discard, Answer::Later})) {
    case Answer::Recover: {
      // One step from the file's text to the copy's, so that undo shows what it changed.
      LineStore fresh;
      docfile::SplitLines(copy.text, fresh);
      Recorded(StepKind::Other, [&] { ReplaceLines(*this, fresh); });
      FileFormat = copy.format;
      FileReplaced = copy.replaced;
      scOYP = -1;
      DrawBOX();
      // The work is this editor's now: its own copy first, then the old one goes.
      if (Modified()) WriteRecoveryCopy(*this);
      svc.files->RemoveInBackground(found);
      break;
    }
    case Answer::Discard:
      svc.files->RemoveInBackground(found);
      break;
    default:  // decided later: the copy stays for the next start
      break;
  }
}
