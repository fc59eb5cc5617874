#pragma once
// The handlers of the find and replace dialogs; their windows are the
// platform's FindDialog and ReplaceDialog.
#include <cstdint>

class frmMain;

class frmFind {
 public:
  explicit frmFind(frmMain& owner) : main_(owner) {}
  void Text1_Change();
  // 0 "Find", 1 "Next", 2 "Close" (Escape too).
  void Command1_Click(int16_t Index);

 private:
  frmMain& main_;
};

class frmReplace {
 public:
  explicit frmReplace(frmMain& owner) : main_(owner) {}
  void Text1_Change();
  void Check1_Click();  // "Match case"
  // 0 "Find", 1 "Replace", 2 "Replace All", 3 "Close" (Escape and the close box too).
  void Command1_Click(int16_t Index);

 private:
  void ReplaceSelected();
  void ReplaceAll();

  frmMain& main_;
};
