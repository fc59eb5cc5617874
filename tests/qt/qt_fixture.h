#pragma once
// A real editor window on the test platform, shown, active, canvas focused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "input/keyboard_hook.h"
#include "platform/qt/main_window.h"
#include "window_fixture.h"

class QtEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_fixture::ResetModules();
    window = std::make_unique<MainWindow>();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // What the activation runs is done before the test.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->isActiveWindow(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &window->Canvas());
  }
  void TearDown() override { window.reset(); }

  frmMain& Form() { return window->Form(); }
  CanvasWidget& Canvas() { return window->Canvas(); }
  std::string Text(int y) { return modSTR::Lines.at(y).Text; }

  // Replaces the document, cursor at the start, and repaints.
  void Load(const std::vector<std::string>& lines) { window_fixture::Load(Form(), lines); }

  // Puts the cursor at column x of line y, no selection, and repaints.
  void PutCursor(int x, int y) {
    Form().CurX = Form().WantX = x;
    Form().CurY = y;
    Form().UnSelect();
    Form().scOYP = -1;
    Form().DrawBOX();
  }
  // The middle of column c's cell on line y, in canvas pixels.
  QPoint Cell(int c, int y) {
    return QPoint(44 + c * Form().CharWidth + Form().CharWidth / 2,
                  (y - Form().TopLine) * Form().LineHeight + Form().LineHeight / 2);
  }

  std::unique_ptr<MainWindow> window;
};
