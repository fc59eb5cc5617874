// What other programs do to the file while it is open: a save asks before it
// overwrites their work, and an activation of the window reloads the file or
// asks whether to.
#include <gtest/gtest.h>

#include "edit_support.h"

using Answer = platform::Files::Answer;
using modSTR::Lines;
using Doc = std::vector<std::string>;

namespace {

constexpr int16_t kCtrlS = 19, kCtrlY = 25, kCtrlZ = 26;
constexpr const char* kPath = "/p/prog.bas";

class ChangedOnDiskTest : public EditTest {
 protected:
  FakeFiles& files = ed.files;

  void Open(const std::string& bytes) {
    files.disk[kPath] = bytes;
    ASSERT_TRUE(f.OpenFile(kPath));
  }
  void TypeText(const std::string& s) {
    for (char c : s) Type(static_cast<int16_t>(static_cast<unsigned char>(c)));
  }
};

struct OtherProgram {
  const char* name;
  std::function<void(FakeFiles&)> act;
  const char* said;  // in the question
};

void PrintTo(const OtherProgram& c, std::ostream* os) {
  *os << c.name;
}

class SaveAfterAChangeTest : public ChangedOnDiskTest,
                             public ::testing::WithParamInterface<OtherProgram> {};

TEST_P(SaveAfterAChangeTest, AsksAndDoesWhatIsAnswered) {
  const OtherProgram& c = GetParam();
  Open("' a\n");
  TypeText("x");
  c.act(files);
  const std::string theirs = files.disk.count(kPath) ? files.disk[kPath] : "(none)";

  Type(kCtrlS);  // Cancel
  ASSERT_EQ(files.questions.size(), 1u);
  EXPECT_NE(files.questions[0].find(c.said), std::string::npos) << files.questions[0];
  EXPECT_NE(files.questions[0].find(kPath), std::string::npos);
  EXPECT_EQ(files.offered[0], (std::vector{Answer::Overwrite, Answer::SaveAs, Answer::Cancel}));
  EXPECT_EQ(files.disk.count(kPath) ? files.disk[kPath] : "(none)", theirs);
  EXPECT_TRUE(f.Modified());

  files.answers = {Answer::SaveAs};
  files.savePaths = {"/p/mine.bas"};
  Type(kCtrlS);
  EXPECT_EQ(files.disk["/p/mine.bas"], "x' a\n");
  EXPECT_EQ(files.disk.count(kPath) ? files.disk[kPath] : "(none)", theirs);
  EXPECT_EQ(f.FilePath, "/p/mine.bas");

  // Back on the file: Overwrite writes it, and the next save asks nothing.
  files.disk[kPath] = "' a\n";
  ASSERT_TRUE(f.OpenFile(kPath));
  TypeText("y");
  c.act(files);
  files.answers = {Answer::Overwrite};
  Type(kCtrlS);
  EXPECT_EQ(files.disk[kPath], "y' a\n");
  const size_t asked = files.questions.size();
  TypeText("z");
  Type(kCtrlS);
  EXPECT_EQ(files.questions.size(), asked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAfterAChangeTest,
    ::testing::Values(
        OtherProgram{"changed", [](FakeFiles& d) { d.disk[kPath] += "' b\n"; },
                     "was changed by another program"},
        OtherProgram{"deleted", [](FakeFiles& d) { d.disk.erase(kPath); }, "was deleted or moved"},
        // The same bytes, but another file: renamed over the one opened.
        OtherProgram{"replaced", [](FakeFiles& d) { ++d.ids[kPath]; }, "is now another file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangedOnDiskTest, ASaveOfAnUnchangedFileAsksNothing) {
  Open("' a\n");
  TypeText("x");
  Type(kCtrlS);
  TypeText("y");
  Type(kCtrlS);
  EXPECT_TRUE(files.questions.empty());
  EXPECT_EQ(files.disk[kPath], "xy' a\n");
}

// Another program made the file that a new document was going to create.
TEST_F(ChangedOnDiskTest, AFileMadeMeanwhileForANewDocumentIsAskedAbout) {
  f.NewFile(kPath);
  TypeText("x");
  files.disk[kPath] = "' theirs\n";
  Type(kCtrlS);
  ASSERT_EQ(files.questions.size(), 1u);
  EXPECT_NE(files.questions[0].find("another file"), std::string::npos);
  EXPECT_EQ(files.disk[kPath], "' theirs\n");
}

TEST_F(ChangedOnDiskTest, AnUnmodifiedDocumentReloadsOnActivationAsOneUndoStep) {
  Open("' one\n' two\n' three\n' four\n");
  f.CurY = 2;
  f.CurX = 6;
  f.UnSelect();
  Lines[0].Mark = 1;
  f.Form_Activate();  // nothing changed: nothing happens
  EXPECT_EQ(Document(), "' one\r\n' two\r\n' three\r\n' four");

  files.disk[kPath] = "' one\r\n' 2\r\n' 3\r\n";
  f.Form_Activate();
  EXPECT_TRUE(files.questions.empty());
  EXPECT_EQ(Texts(), (Doc{"' one", "' 2", "' 3"}));
  EXPECT_EQ(f.CurY, 2) << "the cursor keeps its line";
  EXPECT_EQ(f.CurX, 3) << "within the line's new length";
  EXPECT_EQ(Lines[0].Mark, 1) << "an unchanged line keeps its mark";
  EXPECT_FALSE(f.Modified());
  EXPECT_EQ(ed.host.caption, "prog.bas - Form1");
  // The file's own line breaks are what a save now writes.
  TypeText("x");
  Type(kCtrlS);
  EXPECT_EQ(files.disk[kPath], "' one\r\n' 2\r\n' 3x\r\n");
  EXPECT_TRUE(files.questions.empty());

  Type(kCtrlZ);  // the typing
  Type(kCtrlZ);  // the reload
  EXPECT_EQ(Texts(), (Doc{"' one", "' two", "' three", "' four"}));
  EXPECT_TRUE(f.Modified());
  Type(kCtrlY);
  EXPECT_EQ(Texts(), (Doc{"' one", "' 2", "' 3"}));
}

TEST_F(ChangedOnDiskTest, AModifiedDocumentAsksReloadOrKeepMine) {
  Open("' a\n");
  TypeText("x");
  files.disk[kPath] = "' b\n";
  f.Form_Activate();  // Keep Mine (no answer given: not Reload)
  ASSERT_EQ(files.questions.size(), 1u);
  EXPECT_EQ(files.offered[0], (std::vector{Answer::Reload, Answer::KeepMine}));
  EXPECT_EQ(Texts(), Doc{"x' a"});
  f.Form_Activate();  // the same change is not asked about again
  EXPECT_EQ(files.questions.size(), 1u);
  // but a save still is.
  Type(kCtrlS);
  EXPECT_EQ(files.questions.size(), 2u);
  EXPECT_EQ(files.disk[kPath], "' b\n");

  files.disk[kPath] = "' c\n";  // changed once more: asked again
  files.answers = {Answer::Reload};
  f.Form_Activate();
  EXPECT_EQ(files.questions.size(), 3u);
  EXPECT_EQ(Texts(), Doc{"' c"});
  EXPECT_FALSE(f.Modified());
  Type(kCtrlZ);
  EXPECT_EQ(Texts(), Doc{"x' a"}) << "what was kept comes back with undo";
}

// Asked at the save, the user is not asked again when the window comes back;
// once the document is back to what was read, the file's change is loaded.
TEST_F(ChangedOnDiskTest, AChangeAskedAboutAtASaveIsReloadedOnceTheEditsAreUndone) {
  Open("' a\n");
  TypeText("x");
  files.disk[kPath] = "' b\n";
  Type(kCtrlS);  // Cancel
  f.Form_Activate();
  EXPECT_EQ(files.questions.size(), 1u);
  EXPECT_EQ(Texts(), Doc{"x' a"});
  Type(kCtrlZ);
  f.Form_Activate();
  EXPECT_EQ(files.questions.size(), 1u);
  EXPECT_EQ(Texts(), Doc{"' b"});
}

TEST_F(ChangedOnDiskTest, ADeletedFileIsNotReloadedAndNothingIsAsked) {
  Open("' a\n");
  files.disk.erase(kPath);
  f.Form_Activate();
  EXPECT_EQ(Texts(), Doc{"' a"});
  EXPECT_TRUE(files.questions.empty());
  EXPECT_TRUE(files.messages.empty());
}

TEST_F(ChangedOnDiskTest, AReloadThatCannotReadTellsOnce) {
  Open("' a\n");
  files.disk[kPath] = "' b\n";
  files.readErrors[kPath] = "Permission denied";
  f.Form_Activate();
  f.Form_Activate();
  ASSERT_EQ(files.messages.size(), 1u);
  EXPECT_NE(files.messages[0].find("Permission denied"), std::string::npos);
  EXPECT_EQ(Texts(), Doc{"' a"});
}

TEST_F(ChangedOnDiskTest, TheDemoAndActivationsDuringAFileCommandCheckNothing) {
  f.Form_Activate();
  EXPECT_EQ(modSTR::LineCount(), 10);
  Open("' a\n");
  files.disk[kPath] = "' b\n";
  ++f.FileCommands;
  f.Form_Activate();
  --f.FileCommands;
  EXPECT_EQ(Texts(), Doc{"' a"});
}

}  // namespace
