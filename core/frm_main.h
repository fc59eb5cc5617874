#pragma once
// The main window: the whole editor state and every editing method. Each
// group of methods is defined in the folder named beside it.
#include <cstdint>
#include <functional>
#include <string>

#include "core/document_file.h"
#include "core/surface.h"
#include "core/undo_history.h"
#include "find/frm_find.h"
#include "platform/platform.h"

class frmMain {
 public:
  explicit frmMain(const platform::Services& services);
  ~frmMain();
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  // --- core/: start-up, state helpers, resize, shutdown ---
  void Form_Initialize();
  void SplitText();
  void UnSelect();
  int16_t GetSelect() const;
  void CalcScrollPos();
  void Form_Resize(int clientWidth, int clientHeight);
  void pc_Resize();
  void Form_Unload();

  // --- core/: the file behind the document ---
  // Reads the file and, once the changes are saved or discarded, shows it;
  // false, with the document as it was, when it is not opened.
  bool OpenFile(const std::string& path);
  void NewFile(const std::string& path);  // an empty document for a file not made yet
  void AskOpenFile();                     // Ctrl+O
  bool SaveFile();                        // Ctrl+S; false when nothing was written
  bool SaveFileAs();                      // Ctrl+Shift+S
  // Unsaved changes (before closing, opening, a drop): saved or discarded as
  // the user answers; false when cancelled or the save failed.
  bool SaveChanges();

  // --- render/: painter, scrollbar, caret blink ---
  void DrawBOX();
  void DrawScrolls();
  void ScrollUpDown(int16_t& W);
  void Timer1_Timer();

  // --- edit/: text ranges, typed characters, navigation keys, edit menu ---
  std::string GetText() const;
  void DeleteSelected();
  void PastText(const std::string& txt);
  void pc_KeyPress(int16_t& CDD);
  void KeyPress(int32_t& CDD);
  void mnuEdit_Click();
  void mnuCut_Click();
  void mnuCopy_Click();
  void mnuPast_Click();
  void mnuSelectall_Click();
  void mnuDuplicate_Click();
  void RunMenuItem(platform::MenuItem item);  // the chosen item's Click

  // --- edit/: undo, redo and the modified state ---
  // Runs command as one recorded step (nothing when it changed no text); false
  // without running it when a recorded command is already under way, so that
  // an entry point wraps itself with `if (Recorded(kind, body)) return;`.
  bool Recorded(StepKind kind, const std::function<void()>& command);
  void Undo();
  void Redo();
  bool Modified() const;  // the text differs by user commands from the saved state
  void MarkSaved();       // after a save
  void ClearHistory();    // a new document: no steps, not modified
  void UpdateCaption();   // "*" while modified, then "FileName - " with a file, then "Form1"
  void SetCommandCaption(const std::string& text);  // kept until Modified() next flips

  // --- input/: mouse ---
  void pc_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
  void pc_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
  void pc_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
  void pc_DblClick();

  // --- complete/: word at cursor, completion list ---
  std::string GetCurrentWord(int32_t& X1, int32_t& X2) const;
  void CompleteWord();  // the completion steps for the word at the cursor
  void List1_KeyPress(int16_t& KeyAscii);
  void List1_DblClick();
  void List1_LostFocus();

  // --- find/: the open command of the find dialog ---
  void mnuFind_Click();

  // Controls.
  platform::Services svc;
  Surface pc;    // the canvas
  Surface curb;  // the pixels under the caret
  Surface scbr;  // the scrollbar skin
  frmFind Find;  // the find dialog's handlers

  // Editor state.
  int32_t scOYP = 0;
  int32_t scOCYP = 0;
  std::string SearchLine;
  std::string SourceText;
  int32_t LineHeight = 0;
  int32_t CharWidth = 0;
  int32_t BoxWidth = 0;
  int32_t BoxHeight = 0;
  double ThumbPos = 0;
  int32_t TopLine = 0;
  int32_t TrackLen = 0;
  double ScrollRatio = 0;
  int32_t ThumbLen = 0;
  int32_t SelStartX = 0, SelStartY = 0;
  int32_t SelEndX = 0, SelEndY = 0;
  int32_t CurX = 0, CurY = 0;
  int32_t WantX = 0;
  int32_t CaretPxX = 0, CaretPxY = 0;
  int32_t CaretPhase = 0;
  double LastKeyTime = 0;

  // The document's file name for the caption (empty without a file) and its history.
  std::string FileName;
  UndoHistory History;
  bool CaptionModified = false;  // the modified state the caption last followed
  bool CaptionByCommand = false;

  // The file behind the document: its path (empty without one), how it was
  // written, and how many of its characters were read as "?".
  std::string FilePath;
  docfile::Format FileFormat;
  int64_t FileReplaced = 0;

  // Mouse drag state.
  int32_t GrabY = 0;
  int32_t ThumbHeld = 0;
  int32_t CornerHeld = 0;
};
