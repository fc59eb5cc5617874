#pragma once
// The main window: the whole editor state and every editing method. Each
// group of methods is defined in the folder named beside it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document_file.h"
#include "core/surface.h"
#include "core/undo_history.h"
#include "platform/platform.h"

// The dialogs' own handlers, in find/; the window owns them.
class frmFind;
class frmReplace;
// A run of the program by F5, in runner/.
namespace run {
struct Session;
}

class frmMain {
 public:
  explicit frmMain(const platform::Services& services);
  ~frmMain();
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  // --- startup/: start-up, the document loader, shutdown ---
  void Form_Initialize();
  // Lines from a file are kept as read, untidied, until the user edits them;
  // a file's lines are cut at its own break.
  void SplitText(bool fromFile = false, scan::Break brk = scan::Break::CrLf);
  void Form_Unload();

  // --- core/: state helpers, resize ---
  void UnSelect();
  int16_t GetSelect() const;
  void CalcScrollPos();
  void Form_Resize(int clientWidth, int clientHeight);
  void pc_Resize();

  // --- core/: the file behind the document ---
  // Reads the file and, once the changes are saved or discarded, shows it;
  // false, with the document as it was, when it is not opened.
  bool OpenFile(const std::string& path);
  void NewFile(const std::string& path);  // an empty document for a file not made yet
  void NewDocument();                     // Ctrl+N: once the changes are saved or discarded
  void AskOpenFile();                     // Ctrl+O
  bool SaveFile();                        // Ctrl+S; false when nothing was written
  bool SaveFileAs();                      // Ctrl+Shift+S
  // Unsaved changes (before closing, opening, a drop): saved or discarded as
  // the user answers; false when cancelled or the save failed.
  bool SaveChanges();
  // The window became the active one: a file that another program changed
  // meanwhile is reloaded, or the user asked whether to.
  void Form_Activate();
  // A recovery copy that an editor which ended left of this document: the user
  // chooses to recover, discard or keep it. At start-up and after an open.
  void OfferRecovery();
  // After each command: while there are unsaved changes a copy is written
  // once the user pauses; without them there is none.
  void FollowRecovery();
  void RecoveryTimer_Timer();

  // --- render/: painter, scrollbar, caret blink, the view's geometry ---
  void DrawBOX();
  void DrawScrolls();
  void ScrollUpDown(int16_t& W);
  // The sideways wheel: the view moves by whole columns, right no further
  // than the widest line shown needs, and is repainted.
  void ScrollLeftRight(int32_t columns);
  // Something shown is wider than the view, or the view is scrolled sideways.
  bool SidewaysRoom() const;
  // Scrolls sideways so that column X of line Y shows with a margin, or back
  // to the first column when line Y fits; the next DrawBOX shows it.
  void ScrollToColumn(int32_t X, int32_t Y);
  // The caret, or the moving end of a selection: where the user works.
  void ActiveEnd(int32_t& x, int32_t& y) const;
  // The same for the ActiveEnd, when its line is in view. While a command
  // runs, DrawBOX does this itself.
  void FollowCaret();
  void Timer1_Timer();
  // Drawn columns, where a tab reaches to the next indent stop: the one where
  // character column X of line Y starts, and the character column of line Y
  // nearest to drawn column D.
  int32_t DrawnX(int32_t X, int32_t Y) const;
  int32_t TextX(int32_t D, int32_t Y) const;
  int32_t CaretWidth() const;  // a bar, or a character's cell in overwrite mode
  // LineHeight and CharWidth from the canvas font as it is now.
  void MeasureFont();
  // Ctrl+Plus and Ctrl+Minus: the canvas font so many sizes larger (or smaller
  // for a negative count), as far as there are sizes; Ctrl+0 sets the design
  // size. The view keeps its top line and a caret in view, and is repainted.
  void Zoom(int steps);
  void SetFontPoints(double points);

  // --- edit/: text ranges, typed characters, navigation keys, edit menu ---
  std::string GetText() const;
  void DeleteSelected();
  // The break is CR LF, or an LF with or without CR for another program's text.
  void PastText(const std::string& txt, scan::Break brk = scan::Break::CrLf);
  // The clipboard's text pasted as PastText puts it; nothing when it holds none.
  void PasteClipboard();
  void pc_KeyPress(int16_t& CDD);
  // Repeat: the key was already down, an auto-repeat of a held key.
  void KeyPress(int32_t& CDD, bool Repeat = false);
  void mnuEdit_Click();
  // Opens the context menu, enabled by mnuEdit_Click, at the pointer (a right
  // click) or at the caret (the menu key), and runs the chosen item.
  void ShowMenu(bool atPointer);
  void mnuCut_Click();
  void mnuCopy_Click();
  void mnuPast_Click();
  void mnuSelectall_Click();
  void mnuDuplicate_Click();
  void mnuTidyAll_Click();                    // Ctrl+Shift+F: every line tidied, as one step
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

  // --- input/: mouse, and the keys that open the menu or zoom ---
  // The menu key and Shift+F10 open the context menu, Ctrl with Plus, Minus
  // or 0 zooms; false for every other key, which goes on to KeyPress.
  bool KeyCommand(int32_t CDD, bool Repeat);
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

  // --- find/: the find and replace dialogs, Find Next, Go to Line ---
  void mnuFind_Click();
  void mnuReplace_Click();  // Ctrl+H too
  // F3 and "Find Next" (Shift+F3 backward): the next hit of the search text
  // after the selection or the cursor.
  void FindNext(bool backward);
  void GoToLine();           // Ctrl+G
  void ShowLine(int32_t y);  // scrolls a line outside the view to its middle

  // --- runner/: F5 runs the program in an interpreter ---
  void RunProgram();  // F5 and the menu's "Run"; asks first while a run goes on
  void RunOutput(const std::string& bytes);
  void RunInput(const std::string& line);  // the output window's line box, echoed
  void RunFinished(int code, bool crashed);
  // An output line that names a program line: the cursor goes there and the
  // line is marked, as a right click in the gutter would.
  void RunLink(size_t index);

  // Controls.
  // The desktop's services, handed in by the layer that made the window.
  platform::Services svc;
  // The canvas: everything is painted here first; resized with the canvas window.
  Surface pc;
  // The pixels under the caret: saved by the painter, put back by the blink timer.
  Surface curb;
  // The scrollbar's skin image, loaded when the window is made and only read after that.
  Surface scbr;
  // The find dialog's handlers, which write SearchLine and scOYP.
  std::unique_ptr<frmFind> Find;
  // The replace dialog's handlers; they write SearchLine and SearchMatchCase.
  std::unique_ptr<frmReplace> Replace;
  // The last run of the program; kept after its end for its output.
  std::unique_ptr<run::Session> RunSession;
  // --run-with: the command line for every run, before run.conf and the table.
  std::string RunWith;

  // Editor state.
  // TopLine as the last full repaint drew it; -1, set by every change, forces the next one.
  int32_t scOYP = 0;
  // The cursor line as the painter last saw it; when CurY differs, it tidies the line left.
  int32_t scOCYP = 0;
  // Text highlighted wherever it occurs, empty for none; set at start-up and by the find dialog.
  std::string SearchLine;
  // Hits must match SearchLine's letter case: "Match case" of the replace dialog, while it is open.
  bool SearchMatchCase = false;
  // A dialog or F3 chose the search text; until then F3 takes the selection or the word at the
  // cursor.
  bool SearchChosen = false;
  // The start-up document with CR LF between lines (or a file's text with its
  // own break); read once, by SplitText.
  std::string SourceText;
  // Pixels per text line, measured from the canvas font at start-up.
  int32_t LineHeight = 0;
  // Pixels per character of the fixed-pitch canvas font, measured at start-up.
  int32_t CharWidth = 0;
  // The canvas's inner width, taken on every resize of the canvas.
  int32_t BoxWidth = 0;
  // The canvas's inner height, taken on every resize of the canvas.
  int32_t BoxHeight = 0;
  // The thumb's distance from the top of its track: follows TopLine, or the thumb drag.
  double ThumbPos = 0;
  // The first line shown; moved by the wheel, the scrollbar, drags and the cursor keys.
  int32_t TopLine = 0;
  // The first drawn column shown: commands make it follow the caret, the sideways wheel moves it.
  int32_t LeftCol = 0;
  // LeftCol as the last full repaint drew it.
  int32_t scOXP = 0;
  // How far the thumb can travel, in pixels; laid out by the scrollbar painter.
  int32_t TrackLen = 0;
  // Lines per pixel of thumb travel; 0 until the scrollbar painter has laid it out.
  double ScrollRatio = 0;
  // The thumb's length in pixels; laid out by the scrollbar painter.
  int32_t ThumbLen = 0;
  // The selection's anchor (column, line): set where a selection starts, moved by edits.
  int32_t SelStartX = 0, SelStartY = 0;
  // The selection's moving end; Shift with the keys, Shift+click and drags move it.
  int32_t SelEndX = 0, SelEndY = 0;
  // The cursor (column, line); set by every edit, cursor key and click.
  int32_t CurX = 0, CurY = 0;
  // The drawn column that Up, Down and the page keys aim for; set by sideways moves, edits, clicks.
  int32_t WantX = 0;
  // Where the last full repaint drew the caret, in canvas pixels; the blink timer draws there.
  int32_t CaretPxX = 0, CaretPxY = 0;
  // -1 no caret (a selection is shown), 1 drawn, 0 hidden; set by repaints and the blink timer.
  int32_t CaretPhase = 0;
  // What the canvas shows as the painter left it, so that a repaint paints
  // only the rows whose pixels change: a signature of what the whole view
  // depends on, one of each row and one of the scrollbar's thumb.
  struct Painted {
    uint64_t view = 0;
    std::vector<uint64_t> rows;                 // 0: drawn over since (the blinking caret)
    uint64_t thumb = 0;                         // 0: not painted yet
    int32_t thumbFirst = 0, thumbEnd = 0;       // the rows the thumb covered
    void Forget() { rows.clear(), thumb = 0; }  // the next repaint is a whole one
  } Shown;
  // Clock time of the last key other than a modifier that the navigation keys
  // accepted; an auto-repeat that comes too soon after it is dropped.
  double LastKeyTime = 0;
  // Insert toggles it: typed characters replace the one under the cursor, the caret is a block.
  bool Overwrite = false;
  // The canvas font's size in points: the design's until zoomed; not kept between runs.
  double FontPoints = platform::Font::kPoints;
  // The context menu is open: the menu key does not open it a second time.
  bool MenuShown = false;

  // Document state.
  // The file's base name for the caption (UTF-8), empty without a file; set by the file commands.
  std::string FileName;
  // Every recorded step and the saved state; fed by Recorded, Undo, Redo and the tidying.
  UndoHistory History;
  // The modified state the caption last followed; the caption changes when it flips.
  bool CaptionModified = false;
  // A command set a caption of its own (a completion), kept until the next flip.
  bool CaptionByCommand = false;

  // The file behind the document: its path (empty without one), how it was
  // written, and how many of its characters were read as "?".
  std::string FilePath;
  docfile::Format FileFormat;
  int64_t FileReplaced = 0;
  // The file as last read or written, and a later state of it the user was
  // told or asked about, with whether the document was modified then.
  platform::FileStamp DiskStamp, KeptStamp;
  bool KeptModified = false;
  // File commands under way: while one asks or works, an activation checks nothing.
  int FileCommands = 0;
  // The recovery copy this editor wrote last, empty while there is none.
  std::string RecoveryCopy;
  // Told by SplitText how far it has come, while a file is loaded.
  platform::Progress LoadProgress;

  // Mouse drag state.
  // Pointer y at the thumb grab or the middle-button press; in a thumb drag, the previous y.
  int32_t GrabY = 0;
  // 1 from a left press on the scrollbar thumb until the button goes up.
  int32_t ThumbHeld = 0;
  // 1 from a left press on the scrollbar's corner button until the button goes up.
  int32_t CornerHeld = 0;
};
