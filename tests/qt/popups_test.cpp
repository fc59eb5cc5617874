// The completion list, the context menu and the find dialog through the real
// window: keys and clicks in, the document, the widgets and the canvas out.
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cctype>
#include <functional>

#include "platform/qt/list_box.h"
#include "qt_fixture.h"
#include "settings/settings.h"

using platform::MenuItem;

namespace {

// Navigation keys drop keys that come within 0.03 s of the last one.
constexpr int kKeyGap = 40;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class PopupsTest : public QtEditorTest {
 protected:
  // A key as the desktop delivers it: to whichever widget has the focus.
  void Tap(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::qWait(kKeyGap);
    QTest::keyClick(QApplication::focusWindow(), key, mods);
  }
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) {
      QTest::qWait(kKeyGap);
      QTest::keyClicks(QApplication::focusWidget(), QString(QChar(*p)));
    }
  }
  // Columns of line y whose cells are mostly in the search highlight colour.
  std::vector<int> Highlighted(int y) {
    std::vector<int> columns;
    const int top = (y - Form().TopLine) * Form().LineHeight;
    for (int c = 0; c < 40; ++c) {
      int found = 0;
      for (int yy = top; yy < top + Form().LineHeight; ++yy)
        for (int xx = 0; xx < Form().CharWidth; ++xx)
          found += Form().pc.Pixel(44 + c * Form().CharWidth + xx, yy) == modSettings::clrFound;
      if (2 * found > Form().CharWidth * Form().LineHeight) columns.push_back(c);
    }
    return columns;
  }
  // Right-clicks the canvas at p; `user` acts on the menu once it is up.
  void RightClick(QPoint p, const std::function<void(QMenu*)>& user) {
    QCursor::setPos(Canvas().mapToGlobal(p));
    bool opened = false;
    QMenu* menu = window->Menu().Menu();
    QTimer::singleShot(0, menu, [&] {
      opened = menu->isVisible();
      user(menu);
      if (menu->isVisible()) menu->close();
    });
    QTest::mouseClick(&Canvas(), Qt::RightButton, {}, p);
    EXPECT_TRUE(opened);
  }
  std::vector<bool> Enabled(QMenu* menu) {
    std::vector<bool> on;
    for (const QAction* a : menu->actions())
      if (!a->isSeparator()) on.push_back(a->isEnabled());
    return on;
  }
};

TEST_F(PopupsTest, CtrlFShowsTheWordAndTypingMovesTheHighlight) {
  Load({"abc = 1", "Dim abc As String", "x = abc + 1"});
  PutCursor(1, 0);  // the caret's line is left out of the pixel checks
  Tap(Qt::Key_F, Qt::ControlModifier);

  QtFindDialog& find = window->Find();
  ASSERT_TRUE(find.Loaded());
  ASSERT_TRUE(QTest::qWaitForWindowActive(find.Window()));
  auto* text1 = find.Window()->findChild<QLineEdit*>("Text1");
  EXPECT_EQ(QApplication::focusWidget(), text1);
  EXPECT_EQ(text1->text(), "abc");
  EXPECT_EQ(Form().SearchLine, "abc");
  EXPECT_EQ(Highlighted(1), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(Highlighted(2), (std::vector<int>{4, 5, 6}));

  Tap(Qt::Key_A, Qt::ControlModifier);
  Type("a");
  EXPECT_EQ(Highlighted(1), (std::vector<int>{4, 8}));
  EXPECT_EQ(Highlighted(2), (std::vector<int>{4}));
  Type("s");
  EXPECT_EQ(Form().SearchLine, "as");
  EXPECT_EQ(Highlighted(1), (std::vector<int>{8, 9}));
  EXPECT_EQ(Highlighted(2), std::vector<int>{});
  EXPECT_EQ(Text(0), "abc = 1");  // typing there edits only the box

  Tap(Qt::Key_Escape);  // as "Close"
  EXPECT_TRUE(find.Loaded());
  EXPECT_FALSE(find.Window()->isVisible());
  EXPECT_EQ(Highlighted(1), (std::vector<int>{8, 9}));  // the highlight stays
}

TEST_F(PopupsTest, CtrlSpaceOpensTheListBelowTheCaretAndSpaceAccepts) {
  Load({"x = pr", ""});
  PutCursor(6, 0);
  Tap(Qt::Key_Space, Qt::ControlModifier);

  QtListBox& list = window->List();
  ASSERT_TRUE(list.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), &list);
  EXPECT_EQ(list.pos(), QPoint(Form().CaretPxX, Form().CaretPxY + Form().LineHeight));
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.List(0), "print");
  EXPECT_EQ(list.List(1), "private");
  EXPECT_EQ(list.List(2), "preserve");
  EXPECT_EQ(list.ListIndex(), 0);

  Tap(Qt::Key_Down);
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_EQ(Text(0), "x = pr");
  Tap(Qt::Key_Space);
  EXPECT_EQ(Lower(Text(0)), "x = private");
  EXPECT_EQ(Form().CurX, 11);
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), &Canvas());
}

TEST_F(PopupsTest, TypingIntoTheListRefillsItUntilOneKeywordIsLeft) {
  Load({"pr"});
  PutCursor(2, 0);
  Tap(Qt::Key_Space, Qt::ControlModifier);
  QtListBox& list = window->List();
  ASSERT_TRUE(list.isVisible());

  Type("i");
  EXPECT_EQ(Text(0), "pri");
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(QApplication::focusWidget(), &list);
  Type("n");  // "prin" fits print alone
  EXPECT_EQ(Lower(Text(0)), "print");
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), &Canvas());
}

// Escape and Enter let the list go: the keys after them are typing in the
// canvas, and no space accepts a keyword the user never chose.
TEST_F(PopupsTest, EscapeAndEnterCloseTheList) {
  struct Case {
    Qt::Key key;
    std::vector<std::string> after;
  };
  for (const Case& c : {Case{Qt::Key_Escape, {"pra = 1"}}, Case{Qt::Key_Return, {"pr", "a = 1"}}}) {
    SCOPED_TRACE(c.key);
    Load({"pr"});
    PutCursor(2, 0);
    Tap(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(window->List().isVisible());
    Tap(c.key);
    EXPECT_FALSE(window->List().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &Canvas());
    Type("a = 1");
    std::vector<std::string> lines;
    for (int y = 0; y < modSTR::LineCount(); ++y) lines.push_back(Text(y));
    EXPECT_EQ(lines, c.after);
  }
}

TEST_F(PopupsTest, ClickingTheCanvasClosesTheList) {
  Load({"pr"});
  PutCursor(2, 0);
  Tap(Qt::Key_Space, Qt::ControlModifier);
  ASSERT_TRUE(window->List().isVisible());
  QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Cell(0, 0));
  EXPECT_FALSE(window->List().isVisible());
  EXPECT_EQ(QApplication::focusWidget(), &Canvas());
  EXPECT_EQ(Text(0), "pr");
}

TEST_F(PopupsTest, RightClickOpensTheMenuWithTheFittingItemsEnabled) {
  Load({"Dim abc", "x"});
  QGuiApplication::clipboard()->clear();
  std::vector<bool> enabled;
  QPoint at;
  RightClick(Cell(1, 0), [&](QMenu* m) {
    enabled = Enabled(m);
    at = m->pos();
  });
  //                  Cut    Copy   Past   All   Dup   Find  Next  Replace Run  Tidy
  EXPECT_EQ(enabled,
            (std::vector<bool>{false, false, false, true, true, true, true, true, true, true}));
  EXPECT_EQ(at, Canvas().mapToGlobal(Cell(1, 0)));

  QGuiApplication::clipboard()->setText("zz");
  Form().SelStartX = 0;
  Form().SelEndX = 3;
  RightClick(Cell(5, 1), [&](QMenu* m) {
    enabled = Enabled(m);
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(m->actions().at(1)).center());
  });
  EXPECT_EQ(enabled, std::vector<bool>(10, true));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Dim");  // Copy ran
  EXPECT_EQ(Form().GetSelect(), -1);
}

// The menu takes Qt's focus once a key moves through its items; the canvas
// keeps the editor's focus while the menu is open, so every key still moves
// the cursor, and the keys go on to the menu as well.
TEST_F(PopupsTest, EveryKeyInTheOpenMenuReachesTheEditor) {
  Load({"l0", "l1", "l2", "l3", "l4", "l5"});
  QGuiApplication::clipboard()->clear();  // Cut, Copy and Past disabled
  QAction* chosen = nullptr;
  RightClick(Cell(0, 0), [&](QMenu* m) {
    for (int i = 0; i < 3; ++i) Tap(Qt::Key_Down);
    Tap(Qt::Key_Right);
    chosen = m->activeAction();
    Tap(Qt::Key_Escape);
  });
  EXPECT_EQ(Form().CurY, 3);
  EXPECT_EQ(Form().CurX, 1);
  ASSERT_NE(chosen, nullptr);
  // The keys moved through the menu too: Select All, Duplicate, Find.
  EXPECT_TRUE(chosen->text().startsWith("Find"));
  EXPECT_EQ(QApplication::focusWidget(), &Canvas());
  Tap(Qt::Key_Down);  // and after it has closed
  EXPECT_EQ(Form().CurY, 4);
}

TEST_F(PopupsTest, FindFromTheMenuTakesTheWordUnderTheClick) {
  Load({"Dim abc As String", "x = abc"});
  RightClick(Cell(5, 0), [&](QMenu* m) {
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(m->actions().at(6)).center());
  });
  QtFindDialog& find = window->Find();
  ASSERT_TRUE(find.Loaded());
  EXPECT_TRUE(find.Window()->isVisible());
  EXPECT_EQ(find.Text(), "abc");
  EXPECT_EQ(Highlighted(1), (std::vector<int>{4, 5, 6}));
}

}  // namespace
