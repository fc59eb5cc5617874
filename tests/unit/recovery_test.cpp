// Recovery copies: their format and names, when they are written and
// removed, and what is offered at the next start.
#include "core/recovery.h"

#include <gtest/gtest.h>

#include "edit_support.h"

using Answer = platform::Files::Answer;
using Doc = std::vector<std::string>;

namespace {

// Control keys arrive as control characters, numbered by the letter's place in the alphabet: S is
// the 19th, Z the 26th.
constexpr int16_t kCtrlS = 19, kCtrlZ = 26;
constexpr const char* kPath = "/p/prog.bas";

TEST(RecoveryCopy, KeepsEverythingASaveNeedsAndRefusesACopyCutShort) {
  recovery::Copy c;
  c.path = "/p/\xC3\xA9t\xC3\xA9.bas";
  c.format = {docfile::Encoding::Cp1252, false, true, false};
  c.replaced = 3;
  c.process = 777;
  // The length 13 is given because a plain C string would end at the NUL. The text mixes CR LF, a
  // lone CR and a lone LF, so a Decode that tidied line breaks would fail the comparison below.
  c.text = std::string("' a\r\n\r\nx\ry\n\0z", 13);
  const std::string bytes = recovery::Encode(c);
  recovery::Copy back;
  ASSERT_TRUE(recovery::Decode(bytes, back));
  EXPECT_EQ(back.path, c.path);
  EXPECT_EQ(back.format.encoding, docfile::Encoding::Cp1252);
  EXPECT_EQ(back.format.bom, false);
  EXPECT_EQ(back.format.crlf, true);
  EXPECT_EQ(back.format.finalBreak, false);
  EXPECT_EQ(back.replaced, 3);
  EXPECT_EQ(back.process, 777);
  EXPECT_EQ(back.text, c.text);
  // Each proper prefix is tried, from the empty string to one byte short, so a copy whose writing
  // broke off at some point is refused wherever that was.
  for (size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_FALSE(recovery::Decode(bytes.substr(0, cut), back)) << cut;
  EXPECT_FALSE(recovery::Decode(bytes + "x", back));
}

TEST(RecoveryCopy, IsNamedAfterTheWholePathAndItsWriter) {
  const std::string name = recovery::CopyName(kPath, 4242);
  EXPECT_TRUE(name.starts_with("prog.bas.")) << name;
  EXPECT_TRUE(name.ends_with(".4242.tidybas-recovery")) << name;
  int64_t process = 0;
  EXPECT_TRUE(recovery::IsCopyOf(name, kPath, process));
  EXPECT_EQ(process, 4242);
  // The name must depend on the folder too, or this copy would be offered for a file of the same
  // name elsewhere.
  EXPECT_FALSE(recovery::IsCopyOf(name, "/q/prog.bas", process)) << "another file of that name";
  EXPECT_FALSE(recovery::IsCopyOf(recovery::CopyName("", 1), kPath, process));
  EXPECT_TRUE(recovery::IsCopyOf(recovery::CopyName("", 1), "", process));
  EXPECT_TRUE(recovery::CopyName("", 1).starts_with("untitled."));
  std::string junk = name;
  junk.replace(junk.find("4242"), 4, "42x2");
  EXPECT_FALSE(recovery::IsCopyOf(junk, kPath, process));
  // 255 bytes is the usual limit for one file name, so the 300 letters have to be cut while the
  // process and the ending still fit.
  EXPECT_LE(recovery::CopyName("/p/" + std::string(300, 'n'), 1).size(), 255u);
}

class RecoveryTest : public EditTest {
 protected:
  FakeFiles& files = ed.files;
  FakeHost& host = ed.host;
  // Where this editor puts its own copy of kPath. The 4242 has to equal FakeFiles::kProcess, since
  // the tests look the copy up under this name.
  const std::string copy = std::string(FakeFiles::kState) + recovery::CopyName(kPath, 4242);

  // The step through unsigned char keeps a byte above 127 from becoming a negative key code where
  // char is signed.
  void TypeText(const std::string& s) {
    for (char c : s) Type(static_cast<int16_t>(static_cast<unsigned char>(c)));
  }
  // A copy that an editor which has ended (process 99) left.
  std::string Leave(const std::string& path, const std::string& text, int64_t process = 99) {
    // Puts the encoded copy straight onto the fake disk and returns its full name. The text
    // carries no final line break; the last flag of the format asks for one at the save.
    recovery::Copy c;
    c.path = path;
    c.format = {docfile::Encoding::Cp1252, false, true, true};
    c.process = process;
    c.text = text;
    const std::string at = std::string(FakeFiles::kState) + recovery::CopyName(path, process);
    files.disk[at] = recovery::Encode(c);
    return at;
  }
};

TEST_F(RecoveryTest, ACopyIsWrittenOnceTheUserPausesAndGoesWithTheSave) {
  files.disk[kPath] = "' a\n";
  ASSERT_TRUE(f.OpenFile(kPath));
  EXPECT_EQ(host.recoveryTimer, 0);
  TypeText("xy");
  EXPECT_EQ(host.recoveryTimer, 1000) << "started again by every change";
  EXPECT_EQ(files.backgroundWrites, 0) << "no key writes a copy";
  f.RecoveryTimer_Timer();
  ASSERT_EQ(files.disk.count(copy), 1u);
  recovery::Copy c;
  ASSERT_TRUE(recovery::Decode(files.disk[copy], c));
  EXPECT_EQ(c.text, "xy' a");
  EXPECT_EQ(c.path, kPath);
  EXPECT_EQ(c.format.crlf, false);
  EXPECT_EQ(c.process, FakeFiles::kProcess);

  Type(13);  // Enter
  f.RecoveryTimer_Timer();
  ASSERT_TRUE(recovery::Decode(files.disk[copy], c));
  // The copy joins its lines with CR LF although the file uses LF; the crlf flag, false above,
  // records the file's own kind.
  EXPECT_EQ(c.text, "xy\r\n' a");
  Type(kCtrlS);
  EXPECT_EQ(files.disk.count(copy), 0u);
  EXPECT_EQ(host.recoveryTimer, 0);
}

TEST_F(RecoveryTest, UndoingBackToTheFileOrClosingRemovesTheCopy) {
  files.disk[kPath] = "' a\n";
  ASSERT_TRUE(f.OpenFile(kPath));
  TypeText("x");
  f.RecoveryTimer_Timer();
  ASSERT_EQ(files.disk.count(copy), 1u);
  // The undo alone has to remove the copy, as the timer handler is not called again.
  Type(kCtrlZ);
  EXPECT_EQ(files.disk.count(copy), 0u);

  TypeText("y");
  f.RecoveryTimer_Timer();
  ASSERT_EQ(files.disk.count(copy), 1u);
  f.Form_Unload();  // closing after Discard
  EXPECT_EQ(files.disk.count(copy), 0u);
}

TEST_F(RecoveryTest, ASaveUnderWayPutsTheCopyOff) {
  files.disk[kPath] = "' a\n";
  ASSERT_TRUE(f.OpenFile(kPath));
  TypeText("x");
  // Cleared by hand, so that the 1000 at the end can only come from the handler putting itself
  // off. A FileCommands above zero marks a file command under way.
  host.recoveryTimer = 0;
  ++f.FileCommands;
  f.RecoveryTimer_Timer();
  --f.FileCommands;
  EXPECT_EQ(files.disk.count(copy), 0u);
  EXPECT_EQ(host.recoveryTimer, 1000);
}

TEST_F(RecoveryTest, OpeningAFileOffersItsCopyAndRecoverIsOneUndoableStep) {
  files.disk[kPath] = "' a\r\n' b\r\n";
  const std::string old = Leave(kPath, "' a\r\n' typed\r\n' b");
  files.answers = {Answer::Recover};
  ASSERT_TRUE(f.OpenFile(kPath));
  ASSERT_EQ(files.questions.size(), 1u);
  EXPECT_EQ(files.offered[0], (std::vector{Answer::Recover, Answer::Discard, Answer::Later}));
  EXPECT_NE(files.questions[0].find(kPath), std::string::npos);
  EXPECT_EQ(Texts(), (Doc{"' a", "' typed", "' b"}));
  EXPECT_TRUE(f.Modified());
  EXPECT_EQ(host.caption, "*prog.bas - Form1");
  // The old copy is this editor's own now.
  EXPECT_EQ(files.disk.count(old), 0u);
  // Written with no timer call in between, so the recovered text still has a copy on disk once the
  // old one is gone.
  EXPECT_EQ(files.disk.count(copy), 1u);
  // Saved as the copy says the file was written: CR LF and a final break.
  Type(kCtrlS);
  EXPECT_EQ(files.disk[kPath], "' a\r\n' typed\r\n' b\r\n");
  EXPECT_EQ(files.disk.count(copy), 0u);
  // A single Ctrl+Z takes back the whole recovered text, and the save before it has not ended the
  // undo history.
  Type(kCtrlZ);
  EXPECT_EQ(Texts(), (Doc{"' a", "' b"})) << "undo goes back to the file's text";
}

TEST_F(RecoveryTest, DiscardRemovesTheCopyAndLaterKeepsIt) {
  files.disk[kPath] = "' a\n";
  const std::string old = Leave(kPath, "' mine");
  files.answers = {Answer::Later};
  ASSERT_TRUE(f.OpenFile(kPath));
  EXPECT_EQ(Texts(), Doc{"' a"});
  EXPECT_EQ(files.disk.count(old), 1u);
  // Typing now writes a copy of this editor's own beside it.
  TypeText("x");
  f.RecoveryTimer_Timer();
  EXPECT_EQ(files.disk.count(old), 1u);
  EXPECT_EQ(files.disk.count(copy), 1u);

  files.answers = {Answer::Discard, Answer::Discard};  // the changes, then the copy
  ASSERT_TRUE(f.OpenFile(kPath));
  // One question came from the first opening and two from this one.
  EXPECT_EQ(files.questions.size(), 3u);
  EXPECT_EQ(files.disk.count(old), 0u);
  EXPECT_EQ(files.disk.count(copy), 0u) << "the discarded changes' copy went too";
  EXPECT_EQ(Texts(), Doc{"' a"});
  EXPECT_FALSE(f.Modified());
}

TEST_F(RecoveryTest, OnlyWholeCopiesOfEditorsThatEndedAreOffered) {
  files.disk[kPath] = "' a\n";
  // Each copy is passed over for its own reason: process 77 is still running, the second belongs
  // to another path, and the third lacks its last byte.
  files.running.insert(77);
  Leave(kPath, "' still being typed", 77);
  Leave("/p/other.bas", "' another file");
  const std::string cut = Leave(kPath, "' cut short", 98);
  files.disk[cut].pop_back();
  ASSERT_TRUE(f.OpenFile(kPath));
  EXPECT_TRUE(files.questions.empty());
}

TEST_F(RecoveryTest, TheNewestCopyIsOfferedAndOneWithoutAFileAtAStartWithoutOne) {
  // The times 100, 200 and 50 do not follow the order of writing, so picking the first or the last
  // copy written would fail. Three copies lead to one question.
  files.times[Leave("", "' older", 11)] = 100;
  files.times[Leave("", "' newer", 12)] = 200;
  files.times[Leave("", "' oldest", 13)] = 50;
  files.answers = {Answer::Recover};
  f.OfferRecovery();
  ASSERT_EQ(files.questions.size(), 1u);
  EXPECT_NE(files.questions[0].find("without a file"), std::string::npos) << files.questions[0];
  EXPECT_EQ(Texts(), Doc{"' newer"});
  EXPECT_TRUE(f.Modified());
  EXPECT_EQ(f.FilePath, "");
}

}  // namespace
