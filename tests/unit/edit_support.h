#pragma once
// A started editor with a small document, for the editing tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"

class EditTest : public ::testing::Test {
 protected:
  TestEditor ed;
  frmMain& f = ed.form;

  void SetUp() override { ed.Start(); }

  // A document, the cursor at (x, y) with no selection; the painter treats
  // line y as the line the cursor was already on.
  void Load(const std::vector<std::string>& lines, int32_t x = 0, int32_t y = 0) {
    ed.Load(lines);
    f.CurX = f.WantX = x;
    f.CurY = y;
    f.UnSelect();
    f.scOCYP = y;
  }
  void Select(int32_t anchorX, int32_t anchorY, int32_t endX, int32_t endY) {
    f.SelStartX = anchorX;
    f.SelStartY = anchorY;
    f.SelEndX = endX;
    f.SelEndY = endY;
  }
  void Type(int16_t code) { f.pc_KeyPress(code); }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const LineRec& l : modSTR::Lines) out.push_back(l.Text);
    return out;
  }
  // The whole document as one string, lines joined by CR LF.
  std::string Document() const {
    std::string out;
    for (size_t i = 0; i < modSTR::Lines.size(); ++i)
      out.append(i ? "\r\n" : "").append(modSTR::Lines[i].Text);
    return out;
  }
  void ExpectCursor(int32_t x, int32_t y) const {
    EXPECT_EQ(f.CurX, x);
    EXPECT_EQ(f.CurY, y);
  }
  void ExpectSelection(int32_t ax, int32_t ay, int32_t ex, int32_t ey) const {
    EXPECT_EQ(f.SelStartX, ax);
    EXPECT_EQ(f.SelStartY, ay);
    EXPECT_EQ(f.SelEndX, ex);
    EXPECT_EQ(f.SelEndY, ey);
  }
  // No selection and both ends at the cursor.
  void ExpectCollapsed() const { ExpectSelection(f.CurX, f.CurY, f.CurX, f.CurY); }
};
