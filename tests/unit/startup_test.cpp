/*
 * Runs the editor form through start-up, text splitting, window resizing and unloading, and checks
 * the state each step leaves behind. Each test builds its own TestEditor. Tests that need the demo
 * document, the hook or a laid-out canvas call Start first, while the SplitText tests fill
 * SourceText and call the method directly. The resulting lines land in the shared modSTR::Lines,
 * so what is read there comes from the latest split.
 */
#include <gtest/gtest.h>

#include "editor_fixture.h"

using modSTR::Lines;

namespace {

TEST(StartUp, DemoDocumentIsLoadedAndColoured) {
  TestEditor ed;
  ed.Start();
  auto& f = ed.form;
  ASSERT_EQ(modSTR::LineCount(), 10);
  EXPECT_EQ(ed.Text(0), "' by QEL");
  EXPECT_EQ(ed.Text(1).substr(0, 2), "' ");
  EXPECT_EQ(ed.Text(2), "");
  EXPECT_EQ(ed.Text(3), "Dim NAME$ As String");
  EXPECT_EQ(ed.Text(5), "Input \"What is your name\"; NAME$");
  EXPECT_EQ(ed.Text(9), "End");
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(Lines[y].Parsed, -1) << "line " << y;
    EXPECT_EQ(Lines[y].Mark, 0);
  }
  EXPECT_EQ(modSTR::PartCount(2), 0);
  EXPECT_EQ(modSTR::PartColors(0),
            std::vector<std::string>{std::to_string(modSettings::clrComment)});
  EXPECT_EQ(f.CurX, 0);
  EXPECT_EQ(f.CurY, 0);
  EXPECT_EQ(f.GetSelect(), 0);
  EXPECT_EQ(f.TopLine, 0);
  EXPECT_EQ(f.SearchLine, "by QEL");
  EXPECT_EQ(f.LineHeight, FakeFont::kHeight);
  EXPECT_EQ(f.CharWidth, FakeFont::kWidth);
  EXPECT_EQ(f.BoxWidth, 801);
  EXPECT_EQ(f.BoxHeight, 416);
  EXPECT_EQ(modSettings::Keywords.size(), 60u);

  // "by QEL" stands at columns 2-7 of line 0 and is on a yellow box from the first paint.
  const int left = 44 + 2 * FakeFont::kWidth - 3, right = 44 + 8 * FakeFont::kWidth;
  // Column 0 starts at pixel 44. The box reaches from three pixels left of column 2 to the first
  // pixel of column 8, both included, and one pixel further left or down is outside it.
  EXPECT_EQ(f.pc.Pixel(left, 0), modSettings::clrFound);
  EXPECT_EQ(f.pc.Pixel(right, FakeFont::kHeight - 1), modSettings::clrFound);
  EXPECT_NE(f.pc.Pixel(left - 1, 0), modSettings::clrFound);
  EXPECT_NE(f.pc.Pixel(right, FakeFont::kHeight), modSettings::clrFound);
}

TEST(StartUp, SplitTextCutsOnlyAtCrLf) {
  TestEditor ed;
  modSettings::LoadSettings();
  // Each CR LF ends a line and opens another, so a pair at the very end leaves an empty last line.
  // A lone CR or LF stays in the text: "x\n\r\ny" is cut only at the pair, which leaves "x\n".
  // Colouring also respells keywords, hence "Dim a".
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"", {""}},
      {"a\r\nb\r\n", {"a", "b", ""}},
      {"\r\n", {"", ""}},
      {"a\rb\nc", {"a\rb\nc"}},
      {"x\n\r\ny", {"x\n", "y"}},
      {"dim a\r\n\r\n", {"Dim a", "", ""}},
  };
  for (const auto& [text, lines] : cases) {
    ed.form.SourceText = text;
    ed.form.SplitText();
    // This has to be an ASSERT, since with too few lines the loop below would index past the end.
    ASSERT_EQ(modSTR::LineCount(), static_cast<int>(lines.size())) << text;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(ed.Text(i), lines[i]);
  }
}

TEST(StartUp, SplitTextColoursOnlyWhatFitsTheCanvas) {
  TestEditor ed;
  ed.form.BoxHeight = 64;  // four rows of 16 pixels: v = 5
  std::string text = "dim a";
  for (int i = 0; i < 9; ++i) text += "\r\ndim a";
  ed.form.SourceText = text;
  ed.form.SplitText();
  EXPECT_EQ(ed.form.LineHeight, 16) << "measured when still unknown";
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(Lines[y].Parsed, y < 5 ? -1 : 0) << y;
    EXPECT_EQ(ed.Text(y), y < 5 ? "Dim a" : "dim a") << y;
  }
}

TEST(StartUp, SplitTextTakesTheCanvasHeightWhenUnknown) {
  TestEditor ed;
  // BoxHeight is not set here, so the 32 pixels of the canvas count: 32 / 16 + 1 = 3 lines are
  // coloured, 0 to 2.
  ed.form.pc.Resize(100, 32);
  ed.form.SourceText = "a\r\nb\r\nc\r\nd";
  ed.form.SplitText();
  EXPECT_EQ(ed.form.BoxHeight, 32);
  EXPECT_EQ(Lines[2].Parsed, -1);
  EXPECT_EQ(Lines[3].Parsed, 0);
}

TEST(StartUp, CanvasFollowsTheWindowUntilItIsTooSmall) {
  TestEditor ed;
  ed.Start();
  auto& f = ed.form;
  f.Form_Resize(1000, 700);
  EXPECT_EQ(f.pc.Width(), 984);
  EXPECT_EQ(f.pc.Height(), 684);
  EXPECT_EQ(f.BoxWidth, 984);
  EXPECT_EQ(f.BoxHeight, 684);
  f.Form_Resize(56, 300);  // 40 wide: too small
  EXPECT_EQ(f.BoxWidth, 984);
  f.Form_Resize(300, 56);
  EXPECT_EQ(f.BoxHeight, 684);
  // The canvas is 16 pixels smaller than the window each way, so 57 gives 41, the smallest size
  // taken, while 56 gives 40 and the old size stays.
  f.Form_Resize(57, 57);
  EXPECT_EQ(f.BoxWidth, 41);
  EXPECT_EQ(f.BoxHeight, 41);
  f.Form_Resize(817, 432);
  EXPECT_EQ(f.BoxWidth, 801);
  EXPECT_EQ(f.BoxHeight, 416);
}

TEST(StartUp, CanvasResizeForcesAFullRepaintAndPlacesTheThumb) {
  TestEditor ed;
  ed.Start();
  auto& f = ed.form;
  f.ScrollRatio = 0.5;
  f.TopLine = 4;
  f.scOYP = 4;
  f.pc_Resize();
  // TopLine 4 divided by the ratio 0.5 puts the thumb at 8.
  EXPECT_DOUBLE_EQ(f.ThumbPos, 8.0);
  EXPECT_EQ(f.scOYP, f.TopLine) << "the repaint was a full one";
}

TEST(StartUp, StateHelpers) {
  TestEditor ed;
  auto& f = ed.form;
  f.CurX = 3;
  f.CurY = 2;
  f.SelStartX = f.SelEndX = 7;
  f.SelStartY = f.SelEndY = 1;
  EXPECT_EQ(f.GetSelect(), 0) << "equal ends are no selection, wherever the cursor is";
  f.SelEndX = 8;
  EXPECT_EQ(f.GetSelect(), -1);
  // Both ends move to the cursor at 3, 2, not to either of the old ends.
  f.UnSelect();
  EXPECT_EQ(f.SelStartX, 3);
  EXPECT_EQ(f.SelEndX, 3);
  EXPECT_EQ(f.SelStartY, 2);
  EXPECT_EQ(f.SelEndY, 2);

  f.ThumbPos = 11;
  f.TopLine = 5;
  f.CalcScrollPos();
  EXPECT_EQ(f.ThumbPos, 11) << "no scrollbar laid out yet";
}

TEST(StartUp, ShutdownReleasesWhatStartUpTook) {
  TestEditor ed;
  ed.Start();
  // Without a hook in place beforehand, the null check after unloading would prove nothing.
  ASSERT_NE(ed.host.hook, nullptr);
  ed.find.loaded = true;
  ed.form.Form_Unload();
  EXPECT_FALSE(ed.find.loaded);
  EXPECT_EQ(ed.host.hook, nullptr);
  EXPECT_EQ(ed.host.canvasProc, &FakeHost::DefaultProc);
}

}  // namespace
