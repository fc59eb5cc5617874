#pragma once
// A whole editor on the in-memory platform.
#include <string>
#include <vector>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "fake_platform.h"
#include "find/frm_find.h"
#include "input/keyboard_hook.h"
#include "settings/settings.h"

struct TestEditor {
  FakeHost host;
  FakeFont font;
  FakeListBox list{host};
  FakeMenu menu;
  FakeFindDialog find{host};
  FakeFiles files;
  FakeReplaceDialog replace{host};
  FakeRunner runner;
  frmMain form{platform::Services{&host, &font, &list, &menu, &find, &files, &replace, &runner}};

  TestEditor() {
    modSTR::Lines.clear();
    modKeybHook::HookHandle = 0;
    modKeybHook::OldWndProc = nullptr;
    modKeybHook::WheelDir = 0;
    modKeybHook::SidewaysRest = 0;
    modKeybHook::ZoomRest = 0;
    modKeybHook::Main = nullptr;
    modSettings::LoadSettings();
    host.onMoveCanvas = [this](int, int, int w, int h) {
      if (w == form.pc.Width() && h == form.pc.Height()) return;
      form.pc.Resize(w, h);
      form.pc_Resize();
    };
    host.onListLostFocus = [this] { form.List1_LostFocus(); };
    find.onChange = [this] { form.Find->Text1_Change(); };
    replace.onChange = [this] { form.Replace->Text1_Change(); };
  }

  // Start-up as the real window runs it: initialise, then the first resize
  // events when the window is shown.
  void Start() {
    form.Form_Initialize();
    form.Form_Resize(817, 432);
    form.pc_Resize();
  }

  // Replaces the document with these lines, all unparsed and unmarked, and
  // puts the cursor at the start with no selection.
  void Load(const std::vector<std::string>& lines) {
    modSTR::Lines.assign(lines.size(), LineRec{});
    for (size_t i = 0; i < lines.size(); ++i) modSTR::Lines[i].Text = lines[i];
    form.CurX = form.CurY = form.WantX = 0;
    form.UnSelect();
    form.TopLine = form.LeftCol = 0;
    form.scOYP = -1;
    form.ClearHistory();
  }

  std::string Text(int y) const { return modSTR::Lines.at(y).Text; }
};
