// Lines read from a file keep their text until a user command changes them;
// Tidy All tidies every line on request.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "undo_support.h"

using modSTR::Lines;

namespace {

constexpr int16_t kBackspace = 8, kTab = 9, kEnter = 13, kCtrlC = 3, kCtrlF = 6, kCtrlS = 19,
                  kCtrlV = 22, kCtrlX = 24;
constexpr int32_t kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39,
                  kDown = 40, kDelete = 46;
constexpr int kShift = 16;

// Keywords in lower and upper case, unspaced operators: any tidying shows.
// The last line is empty, a place to park the cursor.
const std::vector<std::string> kRead = {"dim a=1", "PRINT a,b", "if a=1 then end", "x=y+1", ""};
const char kBytes[] = "dim a=1\nPRINT a,b\nif a=1 then end\nx=y+1\n\n";

class KeptLinesTest : public UndoFixture {
 protected:
  FakeFiles& files = ed.files;

  void Open(const std::string& bytes, const std::string& path = "/p/prog.bas") {
    files.disk[path] = bytes;
    ASSERT_TRUE(f.OpenFile(path));
  }
  void CtrlPress(int32_t vk) {
    ed.host.keysDown.insert(kControl);
    Press(vk);
    ed.host.keysDown.erase(kControl);
  }
  void CtrlShiftF() {
    ed.host.keysDown.insert(kShift);
    Type(kCtrlF);
    ed.host.keysDown.erase(kShift);
  }
  // The cursor goes to the last line by key and every line is painted, so
  // that whatever tidying a line is due has happened.
  void ParkAndPaint() {
    CtrlPress(kEnd);
    EXPECT_EQ(f.CurY, modSTR::LineCount() - 1);
    f.scOYP = -1;
    f.DrawBOX();
  }
};

// Which commands make a line the user's: those lines are tidied as ever,
// every other line stays as read.
TEST_F(KeptLinesTest, OnlyLinesACommandChangedAreTidied) {
  struct Case {
    const char* what;
    std::function<void(KeptLinesTest&)> command;
    std::vector<std::string> after;  // the document once the cursor has left and all is painted
  };
  const std::vector<std::string>& read = kRead;
  const std::vector<Case> cases = {
      // Commands that change no text.
      {"painting", [](KeptLinesTest&) {}, read},
      {"cursor moves",
       [](KeptLinesTest& t) {
         for (int32_t vk : {kDown, kDown, kRight, kRight, kEnd, kHome, kUp, kLeft, kPageDown})
           t.Press(vk);
       },
       read},
      {"a click on each line",
       [](KeptLinesTest& t) {
         for (int32_t y = 0; y < 4; ++y) t.Click(3, y);
       },
       read},
      {"selection and copy",
       [](KeptLinesTest& t) {
         t.Press(kDown, true);
         t.Press(kDown, true);
         t.Type(kCtrlC);
         t.ed.host.keysDown.insert(kControl);
         t.Type(1);  // Ctrl+A
         t.ed.host.keysDown.erase(kControl);
       },
       read},
      {"find highlight",
       [](KeptLinesTest& t) {
         t.Type(kCtrlF);
         t.ed.find.SetText("a");
         t.ed.host.FocusCanvas();
       },
       read},
      {"Enter at a line's end (nothing split)",
       [](KeptLinesTest& t) {
         t.Press(kEnd);
         t.Type(kEnter);
       },
       {"dim a=1", "", "PRINT a,b", "if a=1 then end", "x=y+1", ""}},
      {"Delete at the end of the line above an empty line",
       [](KeptLinesTest& t) {
         t.Click(20, 3);
         t.Press(kDelete);
       },
       {"dim a=1", "PRINT a,b", "if a=1 then end", "x=y+1"}},
      // Commands that change a line.
      {"typing",
       [](KeptLinesTest& t) {
         t.Click(20, 1);
         t.TypeText("c");
       },
       {"dim a=1", "Print a, bc", "if a=1 then end", "x=y+1", ""}},
      {"Backspace",
       [](KeptLinesTest& t) {
         t.Click(20, 1);
         t.Type(kBackspace);
       },
       {"dim a=1", "Print a,", "if a=1 then end", "x=y+1", ""}},
      {"Delete",
       [](KeptLinesTest& t) {
         t.Click(0, 3);
         t.Press(kDelete);
       },
       {"dim a=1", "PRINT a,b", "if a=1 then end", " = y + 1", ""}},
      {"paste over a word",
       [](KeptLinesTest& t) {
         t.Select(7, 2, 11, 2);
         t.ed.host.clipboard = "THEN";
         t.Type(kCtrlV);
       },
       {"dim a=1", "PRINT a,b", "If a = 1 Then End", "x=y+1", ""}},
      {"pasted lines",
       [](KeptLinesTest& t) {
         t.Click(0, 4);
         t.ed.host.clipboard = "goto x\r\nloop y=1";
         t.Type(kCtrlV);
       },
       // The cursor stays on the last: not left, it is not spaced yet.
       {"dim a=1", "PRINT a,b", "if a=1 then end", "x=y+1", "Goto x", "Loop y=1"}},
      {"cut reaching two lines",
       [](KeptLinesTest& t) {
         t.Select(5, 0, 5, 1);
         t.Type(kCtrlX);
       },
       {"Dim a a, b", "if a=1 then end", "x=y+1", ""}},
      {"block indent",
       [](KeptLinesTest& t) {
         t.Select(2, 1, 2, 2);
         t.Type(kTab);
       },
       // The cursor never was on them: recased, not spaced.
       {"dim a=1", "    Print a,b", "    If a=1 Then End", "x=y+1", ""}},
      {"Enter splitting a line",
       [](KeptLinesTest& t) {
         t.Click(7, 2);
         t.Type(kEnter);
       },
       {"dim a=1", "PRINT a,b", "If a = 1", "Then End", "x=y+1", ""}},
      {"completion (the list's word is in lower case)",
       [](KeptLinesTest& t) {
         t.Click(5, 1);
         t.CtrlSpace();
       },
       {"dim a=1", "Print a, b", "if a=1 then end", "x=y+1", ""}},
      {"join by Backspace",
       [](KeptLinesTest& t) {
         t.Click(0, 1);
         t.Type(kBackspace);
       },
       {"Dim a = 1PRINT a, b", "if a=1 then end", "x=y+1", ""}},
      {"join by Delete",
       [](KeptLinesTest& t) {
         t.Click(20, 2);
         t.Press(kDelete);
       },
       {"dim a=1", "PRINT a,b", "If a = 1 Then endx = y + 1", ""}},
      {"Ctrl+D copies the line as new text",
       [](KeptLinesTest& t) {
         t.Click(0, 0);
         t.ed.host.keysDown.insert(kControl);
         t.Type(4);
         t.ed.host.keysDown.erase(kControl);
       },
       {"dim a=1", "Dim a = 1", "PRINT a,b", "if a=1 then end", "x=y+1", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.ClearHistory();
    Open(kBytes);
    f.scOYP = -1;
    f.DrawBOX();
    ASSERT_EQ(Texts(), read);
    c.command(*this);
    ParkAndPaint();
    EXPECT_EQ(Texts(), c.after);
    // The lines left as read are still marked so; changed ones are not.
    for (int32_t y = 0; y < modSTR::LineCount(); ++y) {
      const bool untouched = std::find(read.begin(), read.end(), ed.Text(y)) != read.end();
      if (!ed.Text(y).empty()) {
        EXPECT_EQ(Lines[y].Text.AsRead(), untouched) << y;
      }
    }
  }
}

// Shown screen by screen, by the wheel and by Page Down, down to the end.
TEST_F(KeptLinesTest, ScrollingThroughAFileChangesNothing) {
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += i % 2 ? "dim a=1\n" : "if a then print a,b\n";
  Open(bytes);
  for (int i = 0; i < 10; ++i) ed.host.SendToCanvas(platform::WM_MOUSEWHEEL, -120 * 65536);
  EXPECT_GT(f.TopLine, 20);
  for (int i = 0; i < 10; ++i) Press(kPageDown);
  EXPECT_EQ(f.CurY, 99);
  ParkAndPaint();
  for (int32_t y = 0; y < 100; ++y)
    EXPECT_EQ(ed.Text(y), y % 2 ? "dim a=1" : "if a then print a,b");
  EXPECT_FALSE(f.Modified());
}

TEST_F(KeptLinesTest, UndoOfTheFirstEditGivesBackTheLineAsRead) {
  Open(kBytes);
  Click(20, 1);
  TypeText("cd");
  Press(kDown);  // the edited line is left: recased and spaced
  f.scOYP = -1;
  f.DrawBOX();
  ASSERT_EQ(ed.Text(1), "Print a, bcd");
  Undo();
  EXPECT_EQ(ed.Text(1), "PRINT a,b");
  EXPECT_TRUE(Lines[1].Text.AsRead());
  EXPECT_FALSE(f.Modified());
  // Untouched again: leaving it and painting it tidy nothing.
  ParkAndPaint();
  EXPECT_EQ(Texts(), kRead);
  // Redo brings the edit back, tidied as it was.
  Redo();
  EXPECT_EQ(ed.Text(1), "Print a, bcd");
  EXPECT_TRUE(f.Modified());
}

// A saved file differs from the one read only in the lines edited.
TEST_F(KeptLinesTest, SavingWritesUntouchedLinesByteForByte) {
  const struct {
    const char* what;
    std::string bytes, saved;
  } cases[] = {
      {"Windows-1252, CR LF",
       "' caf\xE9 x=1\r\nsetcolorkey(-1)\r\nif a=b then print \"\xE9t\xE9\"\r\nend\r\n",
       "' caf\xE9 x=1\r\nsetcolorkey(-1)\r\nif a=b then print \"\xE9t\xE9\"\r\nEnd x = 1\r\n"},
      {"UTF-8, LF, tabs and lower-case keywords",
       "\tdim s$\n\tfor i=1 to 10\n\t\tprint i;\" caf\xC3\xA9\"\n\tnext i\nend",
       "\tdim s$\n\tfor i=1 to 10\n\t\tprint i;\" caf\xC3\xA9\"\n\tnext i\nEnd x = 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.bytes, "/p/keep.bas");
    // Every line is shown, visited and left; only the last is edited.
    for (int i = 0; i < 4; ++i) Press(kDown);
    Press(kEnd);
    TypeText(" x=1");
    Press(kUp);
    f.scOYP = -1;
    f.DrawBOX();
    Type(kCtrlS);
    EXPECT_EQ(files.disk["/p/keep.bas"], c.saved);
  }
}

TEST_F(KeptLinesTest, TidyAllTidiesEveryLineAsOneUndoStep) {
  Open("dim a=1\n' note _\nprint  x,y\n\tif a=1 then end\nx=y+1\n");
  Click(7, 4);
  CtrlShiftF();
  // Spaced and recased as painting and leaving would; the line carried on
  // from a comment is only spaced.
  const std::vector<std::string> tidy = {"Dim a = 1", "' note _", "print x, y",
                                         "\tIf a = 1 Then End", "x = y + 1"};
  EXPECT_EQ(Texts(), tidy);
  EXPECT_TRUE(f.Modified());
  EXPECT_EQ(ed.host.caption, "*prog.bas - Form1");
  // The cursor stays within its shortened line.
  EXPECT_EQ(f.CurY, 4);
  EXPECT_LE(f.CurX, 9);
  ParkAndPaint();
  EXPECT_EQ(Texts(), tidy);  // nothing left to tidy

  Undo();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"dim a=1", "' note _", "print  x,y",
                                               "\tif a=1 then end", "x=y+1"}));
  EXPECT_FALSE(f.Modified());
  for (const LineRec& l : Lines) EXPECT_TRUE(l.Text.AsRead());
  Redo();
  EXPECT_EQ(Texts(), tidy);
  Type(kCtrlS);
  EXPECT_EQ(files.disk["/p/prog.bas"],
            "Dim a = 1\n' note _\nprint x, y\n\tIf a = 1 Then End\nx = y + 1\n");
}

TEST_F(KeptLinesTest, TidyAllFromTheMenuAndOnATidyDocument) {
  Open("Dim a = 1\n");
  f.RunMenuItem(platform::MenuItem::TidyAll);
  EXPECT_FALSE(f.Modified()) << "nothing to tidy: no step";
  EXPECT_EQ(f.History.UndoCount(), 0u);
  Open("dim a=1\n");
  f.RunMenuItem(platform::MenuItem::TidyAll);
  EXPECT_EQ(ed.Text(0), "Dim a = 1");
  EXPECT_EQ(f.History.UndoCount(), 1u);
}

// Without a file every line is the user's, as before: the demo and new files.
TEST_F(KeptLinesTest, TheDemoAndNewFilesAreTidiedAsEver) {
  ed.Load({"dim a=1", "PRINT a,b"});
  f.scOYP = -1;
  f.DrawBOX();
  Press(kDown);
  f.DrawBOX();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Dim a = 1", "Print a,b"}));

  f.NewFile("/p/new.bas");
  TypeText("dim a=1");
  Type(kEnter);
  f.DrawBOX();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Dim a = 1", ""}));
}

}  // namespace
