#pragma once
// A started editor for the undo tests, driven through its command entry points.
#include <string>

#include "edit_support.h"

class UndoFixture : public EditTest {
 public:
  static constexpr int16_t kCtrlY = 25, kCtrlZ = 26;
  static constexpr int kControl = 17, kLeftShift = 160;

  // Tables of cases drive the fixture from outside.
  using EditTest::ed;
  using EditTest::f;
  using EditTest::Load;
  using EditTest::Select;
  using EditTest::Type;

  // A navigation key, long enough after the last one to pass the throttle.
  void Press(int32_t vk, bool shift = false) {
    ed.host.now += 1;
    if (shift) ed.host.keysDown.insert(kLeftShift);
    f.KeyPress(vk);
    ed.host.keysDown.erase(kLeftShift);
  }
  void Undo() { Type(kCtrlZ); }
  void Redo() { Type(kCtrlY); }
  void CtrlSpace() {
    ed.host.keysDown.insert(kControl);
    Type(' ');
    ed.host.keysDown.erase(kControl);
  }
  void TypeText(const std::string& s) {
    for (const char c : s) Type(static_cast<unsigned char>(c));
  }
  // A left click on column x of line y of the view.
  void Click(int32_t x, int32_t y) {
    f.pc_MouseDown(1, 0, 44 + x * FakeFont::kWidth + 1, y * FakeFont::kHeight + 1);
    f.pc_MouseUp(1, 0, 0, 0);
  }
};
