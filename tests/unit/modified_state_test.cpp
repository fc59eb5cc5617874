// Whether the document differs from its saved state, and the caption that shows it.
#include <functional>

#include "undo_support.h"

namespace {

using Doc = std::vector<std::string>;

// Key codes for Press, which takes keys that produce no character. Type takes character codes
// instead, where 39 and 40 would be an apostrophe and an opening parenthesis.
constexpr int32_t kDown = 40, kRight = 39;

class ModifiedState : public UndoFixture {
 public:
  void SetUp() override {
    UndoFixture::SetUp();
    // The unmodified caption without a file name; the captions expected below are built around it.
    ed.host.caption = "Form1";
  }
};

struct Command {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // Gets the fixture itself, so a command can load another document in place of the shared one
  // before it acts.
  std::function<void(ModifiedState&)> run;
  bool modifies;
};

class EveryCommand : public ModifiedState, public ::testing::WithParamInterface<Command> {};

// The caret starts at column 7, the end of "dim x=1", with lines below it. Flag and caption are
// both checked, so a star that fails to follow the flag shows up.
TEST_P(EveryCommand, IsModifiedExactlyWhenItChangedText) {
  // "x=1" is left untidy on purpose: leaving the line tidies it, which is not a user change.
  Load({"dim x=1", "", "b"}, 7, 0);
  GetParam().run(*this);
  EXPECT_EQ(f.Modified(), GetParam().modifies);
  EXPECT_EQ(ed.host.caption, GetParam().modifies ? "*Form1" : "Form1");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EveryCommand,
    ::testing::Values(Command{"Typing", [](ModifiedState& t) { t.Type('a'); }, true},
                      Command{"Enter", [](ModifiedState& t) { t.Type(13); }, true},
                      Command{"Tab", [](ModifiedState& t) { t.Type(9); }, true},
                      Command{"Backspace", [](ModifiedState& t) { t.Type(8); }, true},
                      Command{"Delete", [](ModifiedState& t) { t.Press(46); }, true},
                      Command{"DeleteAtTheEndOfTheLastLine",
                              [](ModifiedState& t) {
                                // In the shared document Delete would join the next line to this
                                // one; here nothing follows the caret.
                                t.Load({"b"}, 1, 0);
                                t.Press(46);
                              },
                              false},
                      Command{"Duplicate", [](ModifiedState& t) { t.f.mnuDuplicate_Click(); },
                              true},
                      Command{"Paste",
                              [](ModifiedState& t) {
                                // Filled first, because character 22 is Ctrl+V and pastes at once.
                                t.ed.host.clipboard = "q";
                                t.Type(22);
                              },
                              true},
                      Command{"CutOfASelection",
                              [](ModifiedState& t) {
                                // Columns 0 to 3 of the first line, the word "dim".
                                t.Select(0, 0, 3, 0);
                                t.f.mnuCut_Click();
                              },
                              true},
                      Command{"ArrowsThatTidyTheLineLeft",
                              [](ModifiedState& t) {
                                t.Press(kDown);
                                t.Press(kRight);
                              },
                              false},
                      Command{"ClickOnAnotherLine",
                              [](ModifiedState& t) { t.f.pc_MouseDown(1, 0, 60, 40); }, false},
                      Command{"CopyAndSelectAll",
                              [](ModifiedState& t) {
                                // Characters 1 and 3 are Ctrl+A and Ctrl+C.
                                t.Type(1);
                                t.Type(3);
                              },
                              false},
                      Command{"BackspaceAtTheStartOfTheDocument",
                              [](ModifiedState& t) {
                                t.Load({"b"}, 0, 0);
                                t.Type(8);
                              },
                              false}),
    [](const auto& info) { return info.param.name; });

// Modified is measured against the save, not the load: with "abc" saved, both the Enter after it
// and the undo back to the loaded "ab" count as modified.
TEST_F(ModifiedState, FollowsTheSavedStateThroughUndoAndRedo) {
  Load({"ab"}, 2, 0);
  EXPECT_FALSE(f.Modified());
  Type('c');
  EXPECT_TRUE(f.Modified());
  f.MarkSaved();
  EXPECT_FALSE(f.Modified());
  EXPECT_EQ(ed.host.caption, "Form1");

  Type(13);  // a step of its own, after the saved state
  EXPECT_TRUE(f.Modified());
  EXPECT_EQ(ed.host.caption, "*Form1");
  Type(kCtrlZ);
  EXPECT_FALSE(f.Modified()) << "back at the saved state";
  EXPECT_EQ(ed.host.caption, "Form1");
  Type(kCtrlZ);
  EXPECT_TRUE(f.Modified()) << "before the saved state";
  EXPECT_EQ(ed.host.caption, "*Form1");
  Type(kCtrlY);
  EXPECT_FALSE(f.Modified());
  Type(kCtrlY);
  EXPECT_TRUE(f.Modified());
}

// If "b" joined the step of "a", a single undo would empty the line and skip the saved state.
TEST_F(ModifiedState, TypingAfterASaveIsNotJoinedToTheSavedStep) {
  Load({""}, 0, 0);
  Type('a');
  f.MarkSaved();
  Type('b');
  EXPECT_TRUE(f.Modified());
  Type(kCtrlZ);
  EXPECT_EQ(Texts(), (Doc{"a"}));
  EXPECT_FALSE(f.Modified());
}

TEST_F(ModifiedState, ASavedStateThatCanNoLongerBeReachedStaysModified) {
  Load({""}, 0, 0);
  Type('a');
  Type(13);
  f.MarkSaved();
  Type(kCtrlZ);
  // The history is two steps deep again, as it was at the save, but the second step is now "b" and
  // not Enter. A matching depth alone must not count as saved.
  Type('b');  // drops the saved state with the redo side
  EXPECT_TRUE(f.Modified());
  Type(kCtrlZ);
  EXPECT_TRUE(f.Modified());
  EXPECT_EQ(Texts(), (Doc{"a"}));
}

TEST_F(ModifiedState, ClearHistoryStartsAfresh) {
  Load({""}, 0, 0);
  Type('a');
  Type(13);
  ASSERT_TRUE(f.Modified());
  // The text stays as it is and becomes the new unmodified state.
  f.ClearHistory();
  EXPECT_FALSE(f.Modified());
  EXPECT_EQ(ed.host.caption, "Form1");
  // Taken before the undo, to show that an undo with no step left does not even refresh the
  // display.
  const int refreshes = ed.host.refreshes;
  Type(kCtrlZ);
  EXPECT_EQ(Texts(), (Doc{"a", ""})) << "nothing left to undo";
  EXPECT_EQ(ed.host.refreshes, refreshes);
}

struct CaptionCase {
  std::string fileName;
  // Whether a letter is typed before the caption is read.
  bool modified;
  std::string caption;
};

class Captions : public ModifiedState, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(Captions, ShowTheModifiedMarkAndTheFileName) {
  const CaptionCase& c = GetParam();
  Load({""}, 0, 0);
  f.FileName = c.fileName;
  if (c.modified) Type('a');
  // Without typing the state never flips, so this call is what brings the file name into the
  // caption.
  f.UpdateCaption();
  EXPECT_EQ(ed.host.caption, c.caption);
}

// The star precedes the whole caption, file name included, and an empty name drops the " - " as
// well.
INSTANTIATE_TEST_SUITE_P(Names, Captions,
                         ::testing::Values(CaptionCase{"", false, "Form1"},
                                           CaptionCase{"", true, "*Form1"},
                                           CaptionCase{"prog.bas", false, "prog.bas - Form1"},
                                           CaptionCase{"prog.bas", true, "*prog.bas - Form1"}));

TEST_F(ModifiedState, TheCaptionChangesOnlyWhenTheStateFlips) {
  Load({"x"}, 1, 0);
  f.FileName = "prog.bas";
  Type('a');
  EXPECT_EQ(ed.host.caption, "*prog.bas - Form1");
  // A marker that any rewriting of the caption would wipe out.
  ed.host.caption = "something else";
  Type('b');
  EXPECT_EQ(ed.host.caption, "something else") << "still modified: no flip, no caption";
  // The flip back builds the caption anew: "Form1" returns although the marker had replaced it.
  f.MarkSaved();
  EXPECT_EQ(ed.host.caption, "prog.bas - Form1");
}

TEST_F(ModifiedState, ACompletionKeepsItsOwnCaptionUntilTheNextFlip) {
  Load({"prin x"}, 4, 0);
  // Key 17 is Ctrl; while it is held, the space asks for a completion of "prin", left of the caret
  // at column 4, and is not inserted.
  ed.host.keysDown.insert(17);
  Type(' ');  // Ctrl+Space inside the line: one match
  ed.host.keysDown.clear();
  ASSERT_EQ(Texts(), (Doc{"Print x"}));
  EXPECT_TRUE(f.Modified());
  EXPECT_EQ(ed.host.caption, "prin") << "the word as typed, as without files";
  Type(kCtrlZ);
  EXPECT_EQ(Texts(), (Doc{"prin x"}));
  // Undoing the completion returns to the loaded state, and that flip replaces the caption the
  // completion had set.
  EXPECT_FALSE(f.Modified());
  EXPECT_EQ(ed.host.caption, "Form1");
}

}  // namespace
