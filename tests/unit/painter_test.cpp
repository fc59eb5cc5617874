#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor_fixture.h"

using modSTR::Lines;
namespace S = modSettings;

namespace {

using Span = std::pair<int, int>;  // first and last x, both included

class Painter : public ::testing::Test {
 protected:
  TestEditor ed;
  frmMain& f = ed.form;

  // An editor as the window shows it (801 x 416, 8 x 16 cells) with these
  // lines, no search text, and the cursor at (x, y) without a selection.
  void Show(const std::vector<std::string>& lines, int x = 0, int y = 0) {
    ed.Start();
    f.SearchLine.clear();
    ed.Load(lines);
    f.CurX = x;
    f.CurY = f.scOCYP = y;
    f.UnSelect();
    Paint();
  }
  void Paint() {
    ed.font.calls.clear();
    f.scOYP = -1;
    f.DrawBOX();
  }
  uint32_t At(int x, int y) const { return f.pc.Pixel(x, y); }
  static int Row(int line) { return line * 16; }

  // The runs of `colour` along pixel row y of the text area, left of the scrollbar.
  std::vector<Span> Spans(int y, uint32_t colour) const {
    std::vector<Span> out;
    for (int x = 41; x < f.BoxWidth - 16; ++x) {
      if (At(x, y) != colour) continue;
      if (!out.empty() && out.back().second == x - 1)
        out.back().second = x;
      else
        out.push_back({x, x});
    }
    return out;
  }

  // The text drawn with its top at pixel row y, as (x, text, colour).
  std::vector<FakeFont::Call> TextAt(int y) const {
    std::vector<FakeFont::Call> out;
    for (const auto& c : ed.font.calls)
      if (c.y == y && c.x >= 44) out.push_back(c);
    return out;
  }
};

TEST_F(Painter, LineNumbersAreRightAlignedAgainstTheGutterLine) {
  Show(std::vector<std::string>(20, "x"));
  struct Case {
    int line, x;
    const char* text;
  } cases[] = {{0, 24, "0"}, {7, 24, "7"}, {12, 16, "12"}, {19, 16, "19"}};
  for (const Case& c : cases) {
    bool found = false;
    for (const auto& call : ed.font.calls)
      if (call.y == Row(c.line) && call.x < 40) {
        EXPECT_EQ(call.x, c.x) << c.line;
        EXPECT_EQ(call.text, c.text);
        EXPECT_EQ(call.colour, S::clrText);
        found = true;
      }
    EXPECT_TRUE(found) << c.line;
  }
}

TEST_F(Painter, GutterAndItsLineFrameTheTextArea) {
  Show({"abc", "def"}, 0, 1);
  EXPECT_EQ(At(0, 5), S::clrGutter);
  EXPECT_EQ(At(40, 0), S::clrGutterLine);
  EXPECT_EQ(At(40, 415), S::clrGutterLine);
  EXPECT_EQ(At(41, 300), S::clrBack);
  // The cursor row's gutter block spans x = 1 to 39 over the whole row.
  EXPECT_EQ(At(0, 16), S::clrGutter);
  EXPECT_EQ(At(1, 16), S::clrGutterCur);
  EXPECT_EQ(At(39, 31), S::clrGutterCur);
  EXPECT_EQ(At(1, 32), S::clrGutter);
}

TEST_F(Painter, EvenLinesAreStripedOneRowIntoTheNextLine) {
  Show(std::vector<std::string>(8, ""), 0, 7);
  EXPECT_EQ(Spans(Row(2), S::clrStripe), (std::vector<Span>{{41, 784}}));
  EXPECT_EQ(At(300, Row(3) - 1), S::clrStripe);
  EXPECT_EQ(At(300, Row(3)), S::clrStripe);  // the first row of line 3
  EXPECT_EQ(At(300, Row(3) + 1), S::clrBack);
  EXPECT_EQ(At(300, Row(1) + 5), S::clrBack);
  EXPECT_EQ(At(300, Row(0) + 5), S::clrStripe);
}

TEST_F(Painter, EveryRowOfTheTextAreaIsRepaintedWhateverItShowedBefore) {
  // Along a column with no text each pixel row is the back, a stripe or the
  // cursor line's frame, laid in the painter's order; whatever the canvas
  // held before must not show through anywhere.
  for (const int16_t stripes : {int16_t{-1}, int16_t{0}})
    for (const int lines : {3, 40})
      for (const int top : {0, 1, 2, 3})
        for (const int cursor : {0, 1, 4, 1000}) {
          Show(std::vector<std::string>(lines, ""), 0, 0);
          S::StripeLines = stripes;
          f.TopLine = top;
          f.CurY = f.scOCYP = std::min(top + cursor, lines - 1);
          f.pc.FillBox(0, 0, f.pc.Width(), f.pc.Height(), 0x123456);
          f.Shown.Forget();  // drawn over behind the painter's back: a whole repaint
          Paint();
          std::vector<uint32_t> want(static_cast<size_t>(f.BoxHeight), S::clrBack);
          for (int y = top; y < lines && Row(y - top) <= f.BoxHeight; ++y) {
            const int r = Row(y - top);
            auto set = [&](int from, int to, uint32_t c) {
              for (int i = std::max(from, 0); i <= to && i < f.BoxHeight; ++i) want[i] = c;
            };
            if (y == f.CurY) {
              set(r, r + 15, S::clrBack);
              set(r, r, S::clrCurFrame);
              set(r + 15, r + 15, S::clrCurFrame);
            } else if (stripes && y % 2 == 0) {
              set(r, r + 16, S::clrStripe);
            }
          }
          for (int i = 0; i < f.BoxHeight; ++i)
            ASSERT_EQ(At(300, i), want[i]) << "row " << i << ": lines " << lines << ", top " << top
                                           << ", cursor " << f.CurY << ", stripes " << stripes;
        }
}

TEST_F(Painter, CursorLineHighlightEndsWhereItsTextEnds) {
  Show({"", "", "", "abc"}, 0, 3);
  const int r = Row(3);
  // Between the frame at x = 41 and the end of "abc", around the caret.
  EXPECT_EQ(Spans(r + 1, S::clrCurLine), (std::vector<Span>{{42, 43}, {46, 68}}));
  EXPECT_EQ(At(69, r + 1), S::clrBack);
  // The frame runs round the whole row, and covers the stripe of line 2.
  EXPECT_EQ(At(41, r + 1), S::clrCurFrame);
  EXPECT_EQ(At(300, r), S::clrCurFrame);
  EXPECT_EQ(At(300, r + 15), S::clrCurFrame);
  EXPECT_EQ(At(300, r + 16), S::clrBack);

  S::FrameCurLine = 0;
  Paint();
  EXPECT_EQ(Spans(r, S::clrCurLine), (std::vector<Span>{{41, 43}, {46, 68}}));
  EXPECT_EQ(At(300, r), S::clrBack);  // the stripe of line 2 is cleared
}

TEST_F(Painter, CursorLineWithoutRunColoursIsOneTextInTheTextColour) {
  Show({"dim x = 1"}, 0, 0);
  EXPECT_GT(TextAt(0).size(), 1u);
  S::ColorCurLine = 0;
  Lines[0].Parsed = 0;
  Paint();
  const auto calls = TextAt(0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].x, 44);
  EXPECT_EQ(calls[0].text, "Dim x = 1");
  EXPECT_EQ(calls[0].colour, S::clrText);
  EXPECT_EQ(Lines[0].Parsed, 0);  // drawn without colouring it
}

TEST_F(Painter, SearchHitsIgnoreCaseAndNeverOverlap) {
  struct Case {
    std::string text, search;
    std::vector<Span> boxes;
  } cases[] = {
      {"aaa", "aa", {{41, 60}}},
      {"dim Dim DIM", "dIM", {{41, 68}, {73, 100}, {105, 132}}},
      {"x.caf\xC9", "\xE9", {{81, 92}}},  // letters past 127 too
      {"aaaa", "aa", {{41, 76}}},         // two hits side by side
      {"abc", "abcd", {}},
      {"abc", "x", {}},
      // A partial match that fails must still find a hit that began inside it.
      {"aabaaab", "aab", {{41, 68}, {73, 100}}},
      {"ABABAC", "abac", {{57, 92}}},
      {"xAaAab", "aab", {{65, 92}}},
      {std::string(100000, 'a'), std::string(50, 'a') + "b", {}},
  };
  for (const Case& c : cases) {
    Show({"", c.text}, 0, 0);
    f.SearchLine = c.search;
    Paint();
    EXPECT_EQ(Spans(Row(1) + 1, S::clrFound), c.boxes) << c.text.substr(0, 20) << " / " << c.search;
    EXPECT_EQ(Spans(Row(1) + 15, S::clrFound), c.boxes)
        << c.text.substr(0, 20) << " / " << c.search;
    EXPECT_EQ(Spans(Row(2), S::clrFound), std::vector<Span>{});
  }
}

TEST_F(Painter, GuidesMarkEachLeadingIndentStep) {
  struct Case {
    std::string text;
    std::vector<Span> guides;
  } cases[] = {
      {"        x", {{76, 76}, {108, 108}}},
      {"            ", {{76, 76}, {108, 108}, {140, 140}}},
      {"    \t   x", {{76, 76}}},
      {"\t       x", {}},
      {"   ", {}},
      {"  x     ", {}},
  };
  for (const Case& c : cases) {
    Show({"", c.text}, 0, 0);
    EXPECT_EQ(Spans(Row(1), S::clrGuide), c.guides) << '"' << c.text << '"';
    EXPECT_EQ(Spans(Row(1) + 15, S::clrGuide), c.guides) << '"' << c.text << '"';
    EXPECT_EQ(Spans(Row(2), S::clrGuide), std::vector<Span>{});
  }
}

TEST_F(Painter, SelectionFillsFollowTheLinesTheyCross) {
  const std::vector<std::string> doc = {"abcdef", "", "ghij", "klmnop", "qr"};
  using Fills = std::vector<std::vector<Span>>;  // per line
  struct Case {
    int ax, ay, bx, by;
    Fills fills;
  } cases[] = {
      // first line to its end, empty middle line one pixel, middle, last
      {2, 0, 3, 3, {{{60, 92}}, {{44, 44}}, {{44, 76}}, {{44, 68}}, {}}},
      {3, 3, 2, 0, {{{60, 92}}, {{44, 44}}, {{44, 76}}, {{44, 68}}, {}}},
      {4, 2, 1, 2, {{}, {}, {{52, 76}}, {}, {}}},
      {0, 1, 9, 2, {{}, {{44, 44}}, {{44, 76}}, {}, {}}},  // the end lies past its line
      {6, 0, 0, 1, {{{92, 92}}, {{44, 44}}, {}, {}, {}}},  // starts at its line's end
  };
  for (const Case& c : cases) {
    Show(doc, 0, 4);
    f.CurX = c.ax;
    f.CurY = f.scOCYP = c.ay;
    f.SelStartX = c.ax;
    f.SelStartY = c.ay;
    f.SelEndX = c.bx;
    f.SelEndY = c.by;
    Paint();
    for (int y = 0; y < 5; ++y)
      EXPECT_EQ(Spans(Row(y) + 1, S::clrSelection), c.fills[y])
          << "case " << c.ax << "," << c.ay << " line " << y;
    EXPECT_EQ(f.CaretPhase, -1);
    // With a selection the cursor line keeps only its gutter block.
    EXPECT_EQ(Spans(Row(c.ay) + 1, S::clrCurLine), std::vector<Span>{});
    EXPECT_EQ(At(1, Row(c.ay)), S::clrGutterCur);
  }
}

TEST_F(Painter, MarkedLinesArePureRedWhateverElseHolds) {
  struct Case {
    const char* what;
    int cursorLine;
    bool select, stale, colourCursorLine;
  } cases[] = {
      {"plain", 0, false, false, true},
      {"cursor line", 1, false, false, true},
      {"cursor line, no run colours", 1, false, false, false},
      {"selected", 0, true, false, true},
      {"stale", 0, false, true, true},
  };
  for (const Case& c : cases) {
    Show({"x", "dim a"}, 0, c.cursorLine);
    S::ColorCurLine = c.colourCursorLine ? -1 : 0;
    Lines[1].Mark = 1;
    if (c.stale) Lines[1].Parsed = 0;
    if (c.select) f.SelEndY = 1;
    const int16_t parsed = Lines[1].Parsed;
    Paint();
    const auto calls = TextAt(Row(1));
    ASSERT_EQ(calls.size(), 1u) << c.what;
    EXPECT_EQ(calls[0].x, 44);
    EXPECT_EQ(calls[0].text, Lines[1].Text) << c.what;
    EXPECT_EQ(calls[0].colour, RGB(255, 0, 0)) << c.what;
    EXPECT_EQ(Lines[1].Parsed, parsed) << c.what;  // never coloured for it
  }
  Lines[1].Mark = 2;
  Paint();
  EXPECT_TRUE(TextAt(Row(1)).empty());
}

TEST_F(Painter, StaleLinesAreColouredWhenShownAndRunsDrawnInTheirColours) {
  Show({"dim a", "", "xy"}, 0, 1);
  EXPECT_EQ(Lines[0].Text, "Dim a");
  EXPECT_EQ(Lines[0].Parsed, -1);
  const auto calls = TextAt(0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].x, 44);
  EXPECT_EQ(calls[0].text, "Dim");
  EXPECT_EQ(calls[0].colour, S::clrKeyword);
  EXPECT_EQ(calls[1].x, 68);
  EXPECT_EQ(calls[1].text, " a");
  EXPECT_EQ(Lines[1].Parsed, 0);  // an empty stale line stays so and draws nothing
  EXPECT_TRUE(TextAt(Row(1)).empty());

  // Parsed runs are drawn as they stand, each after the one before.
  modSTR::ClearParts(2);
  modSTR::AddPart(2, "x", 255);
  modSTR::AddPart(2, "y", 65280);
  Paint();
  const auto runs = TextAt(Row(2));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].x, 44);
  EXPECT_EQ(runs[0].colour, 255u);
  EXPECT_EQ(runs[1].x, 52);
  EXPECT_EQ(runs[1].colour, 65280u);
}

TEST_F(Painter, OnlyRowsFromTopLineToTheCanvasBottomArePainted) {
  Show(std::vector<std::string>(100, "dim"), 0, 0);
  EXPECT_EQ(Lines[26].Parsed, -1);  // its top is at 416, the canvas height
  EXPECT_EQ(Lines[27].Parsed, 0);

  ed.Load(std::vector<std::string>(100, "dim"));
  f.TopLine = 10;
  f.CurY = f.scOCYP = 10;
  f.UnSelect();
  Paint();
  EXPECT_EQ(Lines[9].Parsed, 0);
  EXPECT_EQ(Lines[10].Parsed, -1);
  EXPECT_EQ(Lines[36].Parsed, -1);
  EXPECT_EQ(Lines[37].Parsed, 0);
  ASSERT_FALSE(TextAt(0).empty());
  EXPECT_EQ(ed.font.calls[0].text, "10");  // the first number drawn
}

TEST_F(Painter, CaretIsSavedThenDrawnAsATwoPixelBar) {
  Show({"", "abc"}, 2, 1);
  const int x = 44 + 2 * 8, r = Row(1);
  EXPECT_EQ(f.CaretPhase, 1);
  EXPECT_EQ(f.CaretPxX, x);
  EXPECT_EQ(f.CaretPxY, r);
  for (int y = r; y < r + 16; ++y) {
    EXPECT_EQ(At(x, y), S::clrText);
    EXPECT_EQ(At(x + 1, y), S::clrText);
  }
  EXPECT_NE(At(x - 1, r + 1), S::clrText);
  EXPECT_NE(At(x + 2, r + 1), S::clrText);
  // What lay under it: the frame at the row's ends, the highlight between.
  EXPECT_EQ(f.curb.Pixel(0, 0), S::clrCurFrame);
  EXPECT_EQ(f.curb.Pixel(1, 1), S::clrCurLine);
  EXPECT_EQ(f.curb.Pixel(1, 14), S::clrCurLine);
  EXPECT_EQ(f.curb.Pixel(0, 15), S::clrCurFrame);
}

TEST_F(Painter, ASecondCallWithoutChangeDrawsNoTextAndKeepsTheCaret) {
  Show({"dim a", "b", "c"}, 1, 1);
  const int refreshes = ed.host.refreshes;
  const std::vector<uint32_t> before(f.pc.Bits(), f.pc.Bits() + 801 * 416);
  ed.font.calls.clear();
  f.CaretPhase = 0;  // as the blink timer may leave it
  f.CurX = 0;        // moved without asking for a repaint
  f.DrawBOX();
  EXPECT_TRUE(ed.font.calls.empty());
  EXPECT_EQ(f.CaretPxX, 52);
  EXPECT_EQ(f.CaretPxY, 16);
  EXPECT_EQ(f.CaretPhase, 0);
  EXPECT_EQ(std::vector<uint32_t>(f.pc.Bits(), f.pc.Bits() + 801 * 416), before);
  EXPECT_EQ(ed.host.refreshes, refreshes + 1);  // still shown
}

TEST_F(Painter, TheLineTheCursorLeftIsTidiedOncePerMove) {
  Show({"a", "b", "c", "a=b", "d", "c=d", "e"}, 0, 3);
  f.CurY = 5;
  f.DrawBOX();  // not a full repaint: the line stays stale
  EXPECT_EQ(Lines[3].Text, "a = b");
  EXPECT_EQ(Lines[3].Parsed, 0);
  EXPECT_EQ(Lines[5].Text, "c=d");
  EXPECT_EQ(f.scOCYP, 5);

  Lines[3].Text = "a=b";
  f.DrawBOX();
  EXPECT_EQ(Lines[3].Text, "a=b");

  // A full repaint after a move colours the tidied line again.
  f.CurY = 0;
  Paint();
  EXPECT_EQ(Lines[5].Text, "c = d");
  EXPECT_EQ(Lines[5].Parsed, -1);
  EXPECT_EQ(Lines[3].Text, "a=b");
}

TEST_F(Painter, ACursorLineThatNoLongerExistsIsLeftAlone) {
  const std::vector<std::string> doc = {"a=b", "c=d", "e=f"};
  for (int gone : {3, 50, -1}) {
    Show(doc, 0, 1);
    f.scOCYP = gone;
    f.DrawBOX();
    EXPECT_EQ(f.scOCYP, 1);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(Lines[y].Text, doc[y]) << gone;
  }
}

// Input that must neither crash nor touch memory outside any image (the
// sanitizer build checks the second).
class PainterBadInput : public Painter {};

TEST_F(PainterBadInput, CaretRowOutsideTheCanvas) {
  struct Case {
    int top, cursor;
  } cases[] = {{10, 2}, {0, 60}, {0, 26}, {90, 99}};
  for (const Case& c : cases) {
    Show(std::vector<std::string>(100, "abc"), 0, 0);
    f.TopLine = c.top;
    f.CurY = f.scOCYP = c.cursor;
    f.CurX = 3;
    f.UnSelect();
    Paint();
    EXPECT_EQ(f.CaretPxY, (c.cursor - c.top) * 16);
    EXPECT_EQ(f.CaretPhase, 1);
    for (int tick = 0; tick < 3; ++tick) f.Timer1_Timer();
  }
}

TEST_F(PainterBadInput, CanvasOfNoWidthOrHeight) {
  for (auto [w, h] : {std::pair{0, 0}, {0, 416}, {801, 0}, {1, 1}, {30, 20}}) {
    Show(std::vector<std::string>(100, "abc"), 1, 1);
    f.pc.Resize(w, h);
    f.pc_Resize();
    f.SelEndX = 3;
    Paint();
    f.UnSelect();
    Paint();
    for (int tick = 0; tick < 3; ++tick) f.Timer1_Timer();
    int16_t down = -1;
    f.ScrollUpDown(down);
    EXPECT_GE(f.TopLine, 0);
  }
}

TEST_F(PainterBadInput, LinesFarWiderThanTheCanvas) {
  const std::string wide(100000, 'x');
  Show({wide, std::string(100000, ' '), wide + wide, ""}, 100000, 0);
  f.SearchLine = "x";
  Lines[2].Mark = 1;
  Paint();
  EXPECT_EQ(f.CaretPxX, 44 + 100000 * 8);
  // Drawn from x = 44 like any line: the view does not shift.
  EXPECT_EQ(TextAt(0).at(0).x, 44);
  EXPECT_EQ(At(46, 5), S::clrText);
  EXPECT_EQ(Spans(Row(1) + 15, S::clrGuide).front(), (Span{76, 76}));

  f.SelStartX = 99999;
  f.SelEndX = 100000;
  f.SelEndY = 3;
  Paint();
  EXPECT_EQ(Spans(Row(1) + 1, S::clrSelection), (std::vector<Span>{{44, 784}}));
  for (int tick = 0; tick < 2; ++tick) f.Timer1_Timer();
}

TEST_F(PainterBadInput, AMillionLines) {
  Show(std::vector<std::string>(1000000, "x=1"), 0, 0);
  f.TopLine = 999990;
  f.CurY = 999999;
  Paint();
  EXPECT_EQ(Lines[999999].Parsed, -1);
  EXPECT_EQ(Lines[999989].Parsed, 0);
  EXPECT_EQ(Lines[0].Text, "x = 1");  // the line the cursor left
  EXPECT_EQ(f.CaretPxY, 9 * 16);
  EXPECT_EQ(f.TrackLen, 383);
}

}  // namespace
