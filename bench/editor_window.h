#pragma once
// The real editor window for the benchmarks, shown and focused, as a user has it.
#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "input/keyboard_hook.h"
#include "platform/qt/main_window.h"

struct EditorWindow {
  std::unique_ptr<MainWindow> window;

  // The window as it starts, or maximised on a 4K screen.
  explicit EditorWindow(bool fourK = false) {
    modKeybHook::HookHandle = 0;
    modKeybHook::OldWndProc = nullptr;
    modKeybHook::WheelDir = 0;
    modKeybHook::Main = nullptr;
    window = std::make_unique<MainWindow>();
    window->resize(fourK ? QSize(3840, 2160) : QSize(817, 432));
    window->show();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window.get());
    QApplication::processEvents();
  }
  frmMain& Form() { return window->Form(); }
  int LineCount() const { return modSTR::LineCount(); }
  QWidget* Canvas() { return &window->Canvas(); }

  void Load(const std::vector<std::string>& lines) {
    modSTR::Lines.assign(lines.size(), LineRec{});
    for (size_t i = 0; i < lines.size(); ++i) modSTR::Lines[i].Text = lines[i];
    PutCursor(0, 0);
  }
  // The cursor at column x of line y, that line at the top of the view.
  void PutCursor(int x, int y) {
    Form().CurX = Form().WantX = x;
    Form().CurY = Form().scOCYP = Form().TopLine = y;
    Form().UnSelect();
    Form().CalcScrollPos();
    Form().scOYP = -1;
    Form().DrawBOX();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Canvas(), key, mods);
  }
};
