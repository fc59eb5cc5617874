// Opening, saving and the questions about unsaved changes, on a disk in memory.
#include <gtest/gtest.h>

#include "edit_support.h"

using Answer = platform::Files::Answer;
using modSTR::Lines;

namespace {

// Ctrl with a letter arrives as the letter's place in the alphabet, O being the 15th and S the
// 19th. Shift does not change that code, so Ctrl+Shift+S is told apart through host.keysDown.
constexpr int16_t kCtrlO = 15, kCtrlS = 19;
constexpr int kVkShift = 16;

// Adds the fake disk and the typing of whole strings to EditTest. Answers and dialog paths are
// queued in files before the call that uses them; with no path queued, a dialog counts as
// cancelled.
class FileTest : public EditTest {
 protected:
  FakeFiles& files = ed.files;
  FakeHost& host = ed.host;

  // Puts the bytes on the fake disk, over what was there, and opens them. Unsaved changes make
  // OpenFile ask first, so such a test must queue an answer. The ASSERT ends only this helper, not
  // the calling test.
  void Open(const std::string& path, const std::string& bytes) {
    files.disk[path] = bytes;
    ASSERT_TRUE(f.OpenFile(path));
  }
  void TypeText(const std::string& s) {
    // Going through unsigned char gives 0xE9 the code 233; where char is signed, a direct cast
    // would give -23.
    for (char c : s) Type(static_cast<int16_t>(static_cast<unsigned char>(c)));
  }
};

TEST_F(FileTest, OpeningBuildsTheDocumentAsStartUpDoes) {
  // The old document had its cursor, selection and view far down.
  std::vector<std::string> old(60, "x");
  Load(old, 0, 40);
  Select(0, 40, 1, 41);
  f.TopLine = 30;
  f.scOYP = -1;
  f.DrawBOX();

  std::string bytes;
  for (int i = 0; i < 50; ++i) bytes += i == 40 ? "a=1\n" : "dim x\n";
  Open("/p/prog.bas", bytes);
  ASSERT_EQ(modSTR::LineCount(), 50);
  EXPECT_EQ(f.CurX, 0);
  EXPECT_EQ(f.CurY, 0);
  EXPECT_EQ(f.GetSelect(), 0);
  EXPECT_EQ(f.TopLine, 0);
  EXPECT_EQ(f.FilePath, "/p/prog.bas");
  EXPECT_EQ(f.FileName, "prog.bas");
  EXPECT_EQ(host.caption, "prog.bas - Form1");
  EXPECT_FALSE(f.Modified());
  // The first screenful is coloured, the rest waits for the painter; the
  // lines are kept as read, so colouring recases none of them.
  const int fit = f.BoxHeight / f.LineHeight + 1;
  for (int y = 0; y < 50; ++y) {
    if (y == 40) continue;
    EXPECT_EQ(Lines[y].Parsed, y < fit ? -1 : 0) << y;
    EXPECT_EQ(ed.Text(y), "dim x") << y;
    EXPECT_TRUE(Lines[y].Text.AsRead()) << y;
  }
  // Line 40 of the new file is not where the cursor was: nothing tidies it.
  EXPECT_EQ(ed.Text(40), "a=1");
  EXPECT_TRUE(files.messages.empty());
}

// Encoding, kind of line break and final break have to be remembered from reading for the bytes to
// come back the same. The byte E9 before a line break is not valid UTF-8, which tells the
// Windows-1252 files from those with C3 A9.
TEST_F(FileTest, SavingWithoutAnEditGivesBackTheFile) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"UTF-8 LF", "' caf\xC3\xA9\nPrint 1\n"},
      {"UTF-8 CR LF, no final break", "' caf\xC3\xA9\r\nPrint 1"},
      {"Windows-1252 CR LF", "' caf\xE9\r\nPrint 1\r\n"},
      {"Windows-1252 LF, no final break", "' caf\xE9\nPrint 1"},
      {"empty", ""},
      {"only line breaks", "\r\n\r\n\r\n"},
      {"NUL bytes", std::string("' a\0b\n\0\n", 8)},
      {"lone CR", "' a\rb\n"},
      {"plain ASCII LF", "Print 1\n\nEnd\n"},
      {"a CR LF inside an LF file", "' a\nb\r\nc\n"},
  };
  for (const auto& [name, bytes] : cases) {
    Open("/p/round.bas", bytes);
    ASSERT_TRUE(f.SaveFile()) << name;
    EXPECT_EQ(files.disk["/p/round.bas"], bytes) << name;
  }
  EXPECT_EQ(files.questions.size(), 0u);
}

TEST_F(FileTest, ALoneCrStaysInItsLine) {
  Open("/p/cr.bas", "' a\rb\n' c");
  ASSERT_EQ(modSTR::LineCount(), 2);
  EXPECT_EQ(ed.Text(0), "' a\rb");
  // Only an LF file's LF breaks its lines: a CR before one stays in its line.
  Open("/p/lf.bas", "' a\nb\r\nc");
  ASSERT_EQ(modSTR::LineCount(), 3);
  EXPECT_EQ(ed.Text(1), "b\r");
}

TEST_F(FileTest, CtrlSWritesTheEditInTheFilesFormat) {
  Open("/p/w.bas", "' caf\xE9\r\n' end\r\n");
  // Column 6 is the end of the first line, the accented letter being one character there. On
  // saving it must stay the byte E9 and not become C3 A9, since the file was read as Windows-1252.
  f.CurX = 6;
  TypeText("!");
  EXPECT_TRUE(f.Modified());
  EXPECT_EQ(host.caption, "*w.bas - Form1");
  Type(kCtrlS);
  EXPECT_EQ(files.disk["/p/w.bas"], "' caf\xE9!\r\n' end\r\n");
  EXPECT_FALSE(f.Modified());
  EXPECT_EQ(host.caption, "w.bas - Form1");
  EXPECT_EQ(files.saveDialogs, 0);
}

TEST_F(FileTest, ANewDocumentAsksForANameAndIsWrittenAsUtf8WithLf) {
  TypeText("\xE9");
  Type(kCtrlS);  // cancelled: nothing written, still unsaved
  EXPECT_EQ(files.saveDialogs, 1);
  EXPECT_EQ(files.suggested, "");
  EXPECT_EQ(files.writes, 0);
  EXPECT_TRUE(f.Modified());
  files.savePaths = {"/p/new.bas"};
  Type(kCtrlS);
  ASSERT_EQ(files.writes, 1);
  const std::string& saved = files.disk["/p/new.bas"];
  // The saved text starts with the typed letter as two UTF-8 bytes, followed by the apostrophe
  // that the start-up document begins with.
  EXPECT_EQ(saved.substr(0, 3), "\xC3\xA9'");
  EXPECT_EQ(saved.find('\r'), std::string::npos);
  EXPECT_EQ(saved.back(), '\n');
  EXPECT_EQ(f.FilePath, "/p/new.bas");
  EXPECT_EQ(host.caption, "new.bas - Form1");
}

TEST_F(FileTest, CtrlShiftSSavesUnderANewNameAndStaysThere) {
  Open("/p/a.bas", "' a\n");
  TypeText("x");
  host.keysDown.insert(kVkShift);
  files.savePaths = {"/p/b.bas"};
  Type(kCtrlS);
  // Shift must be up again before the last Ctrl+S, or that would be a Save As too and ask for
  // another name.
  host.keysDown.clear();
  EXPECT_EQ(files.suggested, "/p/a.bas");
  EXPECT_EQ(files.disk["/p/a.bas"], "' a\n");
  EXPECT_EQ(files.disk["/p/b.bas"], "x' a\n");
  EXPECT_EQ(f.FilePath, "/p/b.bas");
  EXPECT_EQ(host.caption, "b.bas - Form1");
  TypeText("y");
  Type(kCtrlS);
  EXPECT_EQ(files.disk["/p/b.bas"], "xy' a\n");
  EXPECT_EQ(files.saveDialogs, 1);
}

TEST_F(FileTest, AFailedSaveSaysWhyAndKeepsTheDocumentUnsaved) {
  Open("/p/f.bas", "' old\n");
  TypeText("x");
  files.writeError = "No space left on device";
  Type(kCtrlS);
  EXPECT_EQ(files.disk["/p/f.bas"], "' old\n");
  ASSERT_EQ(files.messages.size(), 1u);
  EXPECT_NE(files.messages[0].find("/p/f.bas"), std::string::npos);
  EXPECT_NE(files.messages[0].find("No space left on device"), std::string::npos);
  EXPECT_TRUE(f.Modified());
  EXPECT_EQ(host.caption, "*f.bas - Form1");
}

TEST_F(FileTest, AFileThatCannotBeReadLeavesTheDocumentAsItWas) {
  Open("/p/keep.bas", "' keep\n");
  TypeText("x");
  files.readErrors["/p/dir"] = "Is a directory";
  // One answer for each attempt, as the document has an unsaved edit. Discard gives the edit up
  // only for a file that opens, so the old document may be replaced only once the reading has
  // succeeded.
  files.answers = {Answer::Discard, Answer::Discard};
  EXPECT_FALSE(f.OpenFile("/p/dir"));
  EXPECT_FALSE(f.OpenFile("/p/missing.bas"));
  ASSERT_EQ(files.messages.size(), 2u);
  EXPECT_NE(files.messages[0].find("/p/dir"), std::string::npos);
  EXPECT_NE(files.messages[0].find("Is a directory"), std::string::npos);
  EXPECT_NE(files.messages[1].find("No such file"), std::string::npos);
  EXPECT_EQ(Texts(), std::vector<std::string>{"x' keep"});
  EXPECT_EQ(f.CurX, 1);
  EXPECT_EQ(f.FilePath, "/p/keep.bas");
  EXPECT_TRUE(f.Modified());
  EXPECT_EQ(host.caption, "*keep.bas - Form1");
}

TEST_F(FileTest, UnsavedChangesAreSavedDiscardedOrKept) {
  // goOn is what SaveChanges returns: whether the caller may go on to close or replace the
  // document.
  struct Case {
    Answer answer;
    bool goOn;
    std::string onDisk;
  };
  const Case cases[] = {
      {Answer::Save, true, "x' a\n"},
      {Answer::Discard, true, "' a\n"},
      {Answer::Cancel, false, "' a\n"},
  };
  for (const Case& c : cases) {
    // The Discard case leaves its edit in place, so Open would ask at the start of the next round.
    // Clearing answers and questions afterwards keeps this step out of the checks below.
    files.answers = {Answer::Discard};  // the edit of the case before
    Open("/p/a.bas", "' a\n");
    files.answers.clear();
    files.questions.clear();
    EXPECT_TRUE(f.SaveChanges()) << "nothing to ask before an edit";
    EXPECT_TRUE(files.questions.empty());
    TypeText("x");
    files.answers = {c.answer};
    EXPECT_EQ(f.SaveChanges(), c.goOn);
    ASSERT_EQ(files.questions.size(), 1u);
    EXPECT_NE(files.questions[0].find("a.bas"), std::string::npos);
    EXPECT_EQ(files.disk["/p/a.bas"], c.onDisk);
    EXPECT_EQ(Texts(), std::vector<std::string>{"x' a"}) << "the document stays";
    // SaveChanges changes neither the text nor the flag on Discard; dropping the edit is left to
    // what the caller does next.
    EXPECT_EQ(f.Modified(), c.answer != Answer::Save);
  }
}

TEST_F(FileTest, SaveWithoutANameThatIsCancelledCancelsTheClose) {
  TypeText("x");
  files.answers = {Answer::Save};
  // Save was chosen, but with no name and no path queued the save dialog is cancelled, and going
  // on regardless would lose the text.
  EXPECT_FALSE(f.SaveChanges());
  EXPECT_EQ(files.saveDialogs, 1);
  EXPECT_TRUE(f.Modified());
}

TEST_F(FileTest, CtrlOAsksForAFileThenAboutTheChanges) {
  Open("/p/a.bas", "' a\n");
  TypeText("x");
  Type(kCtrlO);  // the dialog is cancelled: nothing is asked, nothing changes
  EXPECT_EQ(files.openDialogs, 1);
  EXPECT_TRUE(files.questions.empty());
  EXPECT_EQ(ed.Text(0), "x' a");

  files.disk["/p/b.bas"] = "' b\n";
  files.openPaths = {"/p/b.bas"};
  files.answers = {Answer::Cancel};
  Type(kCtrlO);
  EXPECT_EQ(files.questions.size(), 1u);
  EXPECT_EQ(ed.Text(0), "x' a");
  EXPECT_EQ(f.FilePath, "/p/a.bas");

  files.openPaths = {"/p/b.bas"};
  files.answers = {Answer::Discard};
  Type(kCtrlO);
  EXPECT_EQ(ed.Text(0), "' b");
  EXPECT_EQ(f.FilePath, "/p/b.bas");
  EXPECT_EQ(host.caption, "b.bas - Form1");
  EXPECT_EQ(files.disk["/p/a.bas"], "' a\n");
}

TEST_F(FileTest, SavingTheChangesOfTheFileBeingOpenedOpensWhatWasSaved) {
  Open("/p/a.bas", "' a\n");
  TypeText("x");
  files.answers = {Answer::Save};
  // The question has to be settled before the bytes to show are read: any read earlier would be
  // the old "' a", and the edit just saved would vanish from the screen.
  ASSERT_TRUE(f.OpenFile("/p/a.bas"));
  EXPECT_EQ(files.disk["/p/a.bas"], "x' a\n");
  EXPECT_EQ(ed.Text(0), "x' a");
  EXPECT_FALSE(f.Modified());
}

TEST_F(FileTest, FileKeysLeaveTheSelectionAlone) {
  Open("/p/a.bas", "' abc\n");
  // A control code handled as a typed character would replace these three columns. Ctrl+S writes
  // even though nothing was changed, and Ctrl+O finds its dialog cancelled.
  Select(0, 0, 3, 0);
  Type(kCtrlS);
  Type(kCtrlO);
  EXPECT_EQ(ed.Text(0), "' abc");
  EXPECT_EQ(f.GetSelect(), -1);
  EXPECT_EQ(files.writes, 1);
}

TEST_F(FileTest, CharactersReadAsQuestionMarksAreToldAndAskedAbout) {
  // Two Cyrillic letters of two bytes each: the document gets one "?" for each letter, not for
  // each byte.
  Open("/p/u.bas", "' \xD0\xB6\xD0\xB8\n");
  EXPECT_EQ(ed.Text(0), "' ??");
  ASSERT_EQ(files.messages.size(), 1u);
  // The spaces keep the count from matching inside a larger number such as 12.
  EXPECT_NE(files.messages[0].find(" 2 "), std::string::npos);

  files.answers = {Answer::Cancel};
  EXPECT_FALSE(f.SaveFile());
  ASSERT_EQ(files.questions.size(), 1u);
  EXPECT_NE(files.questions[0].find(" 2 "), std::string::npos);
  EXPECT_EQ(files.writes, 0);

  // Save As from the question writes elsewhere and leaves the file alone.
  files.answers = {Answer::SaveAs};
  files.savePaths = {"/p/copy.bas"};
  EXPECT_TRUE(f.SaveFile());
  EXPECT_EQ(files.disk["/p/u.bas"], "' \xD0\xB6\xD0\xB8\n");
  EXPECT_EQ(files.disk["/p/copy.bas"], "' ??\n");
  EXPECT_EQ(f.FilePath, "/p/copy.bas");
  EXPECT_TRUE(f.SaveFile());  // the new file holds what it shows: no question
  // The list of questions is not cleared in this test, so the totals add up: one for Cancel, one
  // for Save As and, after reopening, a third for Save.
  EXPECT_EQ(files.questions.size(), 2u);

  // Saving over the file itself, once answered, is not asked again.
  Open("/p/u.bas", "' \xD0\xB6\n");
  files.answers = {Answer::Save};
  EXPECT_TRUE(f.SaveFile());
  EXPECT_EQ(files.disk["/p/u.bas"], "' ?\n");
  EXPECT_TRUE(f.SaveFile());
  EXPECT_EQ(files.questions.size(), 3u);
}

// The question names only the "?" still in the document: deleting them
// leaves fewer characters to lose, and none leaves nothing to ask.
TEST_F(FileTest, TheQuestionCountsOnlyTheQuestionMarksStillThere) {
  Open("/p/u.bas", "' \xD0\xB6\xD0\xB8\xD0\xB9\n");
  ASSERT_EQ(ed.Text(0), "' ???");
  f.CurX = 5;
  f.UnSelect();
  Type(8);  // Backspace
  files.answers = {Answer::Cancel};
  EXPECT_FALSE(f.SaveFile());
  ASSERT_EQ(files.questions.size(), 1u);
  EXPECT_NE(files.questions[0].find(" 2 "), std::string::npos) << files.questions[0];

  Type(8);
  Type(8);
  EXPECT_TRUE(f.SaveFile());
  EXPECT_EQ(files.questions.size(), 1u);
  EXPECT_EQ(files.disk["/p/u.bas"], "' \n");
}

TEST_F(FileTest, ANewFileIsAnEmptyDocumentBoundToItsPath) {
  f.NewFile("/p/fresh.bas");
  EXPECT_EQ(Texts(), std::vector<std::string>{""});
  EXPECT_EQ(host.caption, "fresh.bas - Form1");
  EXPECT_FALSE(f.Modified());
  // count looks without adding, whereas indexing disk would create the very entry that must not
  // exist.
  EXPECT_EQ(files.disk.count("/p/fresh.bas"), 0u);
  TypeText("Print 1");
  Type(kCtrlS);
  EXPECT_EQ(files.disk["/p/fresh.bas"], "Print 1\n");
}

// A read-only file is not written over; Save As is offered instead.
TEST_F(FileTest, AReadOnlyFileIsRefusedWithSaveAsOffered) {
  Open("/p/ro.bas", "' ro\n");
  files.readOnly.insert("/p/ro.bas");
  TypeText("x");
  Type(kCtrlS);  // Cancel
  ASSERT_EQ(files.questions.size(), 1u);
  EXPECT_NE(files.questions[0].find("read-only"), std::string::npos) << files.questions[0];
  EXPECT_EQ(files.offered[0], (std::vector{Answer::SaveAs, Answer::Cancel}));
  EXPECT_EQ(files.disk["/p/ro.bas"], "' ro\n");
  EXPECT_EQ(files.writes, 0);
  EXPECT_TRUE(f.Modified());

  files.answers = {Answer::SaveAs};
  files.savePaths = {"/p/rw.bas"};
  Type(kCtrlS);
  EXPECT_EQ(files.disk["/p/ro.bas"], "' ro\n");
  EXPECT_EQ(files.disk["/p/rw.bas"], "x' ro\n");
  EXPECT_EQ(f.FilePath, "/p/rw.bas");
  EXPECT_FALSE(f.Modified());
}

// A read or write that takes longer than half a second shows the busy
// pointer and its progress in the caption, and lets the window paint.
TEST_F(FileTest, ASlowOpenOrSaveShowsItsProgressAndTheBusyPointer) {
  // Ties the fake disk to the host's clock, so that ioSeconds can make a read or write seem slow.
  files.clock = &host;
  files.disk["/p/quick.bas"] = "' q\n";
  ASSERT_TRUE(f.OpenFile("/p/quick.bas"));
  EXPECT_TRUE(host.busy.empty()) << "a quick open shows nothing";
  EXPECT_TRUE(host.captionsShown.empty());

  files.ioSeconds = 2;
  files.disk["/p/big.bas"] = "' b\n";
  ASSERT_TRUE(f.OpenFile("/p/big.bas"));
  EXPECT_EQ(host.busy, (std::vector<bool>{true, false}));
  ASSERT_FALSE(host.captionsShown.empty());
  EXPECT_EQ(host.captionsShown.front().rfind("Opening big.bas\u2026 ", 0), 0u)
      << host.captionsShown.front();
  // The read is the first 40 % of an open: 30 % once it is three quarters read.
  EXPECT_NE(
      std::find(host.captionsShown.begin(), host.captionsShown.end(), "Opening big.bas\u2026 32%"),
      host.captionsShown.end());
  EXPECT_EQ(host.caption, "big.bas - Form1");

  TypeText("x");
  // Emptied so that back() belongs to the save; busy is kept, and so the next check lists the on
  // and off of both the open and the save.
  host.captionsShown.clear();
  Type(kCtrlS);
  EXPECT_EQ(host.busy, (std::vector<bool>{true, false, true, false}));
  ASSERT_FALSE(host.captionsShown.empty());
  EXPECT_EQ(host.captionsShown.back(), "Saving big.bas\u2026 100%");
  EXPECT_EQ(host.caption, "big.bas - Form1");
}

}  // namespace
