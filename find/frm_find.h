#pragma once
// The find dialog's own handlers; its window is the platform's FindDialog.
#include <cstdint>

class frmMain;

class frmFind {
 public:
  explicit frmFind(frmMain& owner) : main_(owner) {}
  void Text1_Change();
  void Command1_Click(int16_t Index);

 private:
  frmMain& main_;
};
