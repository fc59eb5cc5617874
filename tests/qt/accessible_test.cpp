// The canvas as assistive technology sees it through Qt's accessibility
// interfaces: its text, caret and geometry asked for, and the events that a
// client follows, checked against the document as the editor holds it.
#include "platform/qt/accessible.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <string>
#include <vector>

#include "platform/qt/cp1252.h"
#include "qt_fixture.h"

namespace {

// Navigation keys drop keys that come within 0.03 s of the last one.
constexpr int kKeyGap = 40;

class AccessibleTest : public QtEditorTest {
 protected:
  void SetUp() override {
    QtEditorTest::SetUp();
    // Qt tells the bridge so; the events themselves reach no one on this
    // platform (the AT-SPI test follows them).
    QAccessible::setActive(true);
  }
  void TearDown() override {
    QAccessible::setActive(false);
    QtEditorTest::TearDown();
  }

  QAccessibleInterface* Iface() { return QAccessible::queryAccessibleInterface(&Canvas()); }
  QAccessibleTextInterface* TextOf() { return Iface()->textInterface(); }

  // The document as the bridge must tell it: the lines joined by "\n".
  QString Joined() {
    std::string all;
    for (int32_t y = 0; y < modSTR::LineCount(); ++y) {
      if (y) all += '\n';
      all += std::string_view(modSTR::Lines[y].Text);
    }
    return cp1252::ToUnicode(all);
  }
  int OffsetOf(int x, int y) {
    int at = 0;
    for (int i = 0; i < y; ++i) at += static_cast<int>(modSTR::Lines[i].Text.size()) + 1;
    return at + x;
  }

  void Tap(int key, Qt::KeyboardModifiers mods = {}, const QString& text = {}) {
    for (bool press : {true, false}) {
      QTest::qWait(kKeyGap);
      QTest::simulateEvent(window->windowHandle(), press, key, mods, text, false);
    }
  }
  void Type(const std::string& keys) {
    for (char c : keys) Tap(QChar(c).toUpper().unicode(), {}, QString(QChar(c)));
  }
};

// Lines of several lengths, tabs and a character beyond ASCII among them,
// enough of them to span a few of the blocks whose starts the bridge keeps.
std::vector<std::string> Document() {
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i)
    lines.push_back(i % 7 == 0 ? std::string()
                               : "x" + std::string(static_cast<size_t>(i % 13), 'a') + " = " +
                                     std::to_string(i));
  lines[1] = "\tPrint \"caf\xe9\"";
  lines[2] = "If a Then b";
  return lines;
}

TEST_F(AccessibleTest, TheCanvasIsAnEditableMultiLineTextNamedAsItsWindow) {
  QAccessibleInterface* a = Iface();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::EditableText);
  EXPECT_TRUE(a->state().editable);
  EXPECT_TRUE(a->state().multiLine);
  EXPECT_TRUE(a->state().focused);
  EXPECT_EQ(a->text(QAccessible::Name), window->windowTitle());
  EXPECT_NE(a->textInterface(), nullptr);
  EXPECT_NE(a->editableTextInterface(), nullptr);
}

TEST_F(AccessibleTest, TextByOffsetIsTheLinesJoinedByLineBreaks) {
  Load(Document());
  const QString all = Joined();
  QAccessibleTextInterface* t = TextOf();
  EXPECT_EQ(t->characterCount(), all.size());
  EXPECT_EQ(t->text(0, -1), all);
  EXPECT_EQ(t->text(0, 3), all.mid(0, 3));
  EXPECT_EQ(t->text(OffsetOf(1, 1), OffsetOf(12, 1)), QStringLiteral("Print \"caf\u00e9"));
  // Across the first block's end, and to the end of the text.
  const int from = OffsetOf(2, 1020), to = OffsetOf(3, 1030);
  EXPECT_EQ(t->text(from, to), all.mid(from, to - from));
  EXPECT_EQ(t->text(all.size() - 5, all.size() + 10), all.right(5));
  // The block starts are right after a change far up and one far down.
  PutCursor(0, 2500);
  Type("zz");
  PutCursor(0, 3);
  Type("q");
  const QString now = Joined();
  EXPECT_EQ(t->characterCount(), now.size());
  EXPECT_EQ(t->text(0, -1), now);
  EXPECT_EQ(t->cursorPosition(), OffsetOf(1, 3));
}

TEST_F(AccessibleTest, TextAtBeforeAndAfterABoundary) {
  Load(Document());
  QAccessibleTextInterface* t = TextOf();
  const int line2 = OffsetOf(0, 2);  // "If a Then b"
  struct Case {
    int offset;
    QAccessible::TextBoundaryType boundary;
    QString at, before, after;
  } cases[] = {
      {line2 + 1, QAccessible::CharBoundary, "f", "I", " "},
      {line2 + 6, QAccessible::WordBoundary, "Then", " ", " "},
      {line2 + 5, QAccessible::WordBoundary, "Then", " ", " "},
      {line2 + 10, QAccessible::WordBoundary, "b", " ", "\n"},
      {line2 + 3, QAccessible::LineBoundary, "If a Then b\n", "\tPrint \"caf\u00e9\"\n",
       QString::fromStdString(std::string(modSTR::Lines[3].Text) + "\n")},
      {0, QAccessible::LineBoundary, "\n", "", "\tPrint \"caf\u00e9\"\n"},
  };
  for (const Case& c : cases) {
    int s = -1, e = -1;
    EXPECT_EQ(t->textAtOffset(c.offset, c.boundary, &s, &e), c.at) << c.offset;
    EXPECT_EQ(t->text(s, e), c.at);
    EXPECT_LE(s, c.offset);
    EXPECT_EQ(t->textBeforeOffset(c.offset, c.boundary, &s, &e), c.before) << c.offset;
    EXPECT_EQ(t->textAfterOffset(c.offset, c.boundary, &s, &e), c.after) << c.offset;
  }
  // The last line has no break after it, and nothing follows it.
  int s = -1, e = -1;
  const int end = t->characterCount();
  EXPECT_EQ(t->textAtOffset(end - 1, QAccessible::LineBoundary, &s, &e),
            QString::fromStdString(std::string(modSTR::Lines[2999].Text)));
  EXPECT_EQ(e, end);
  EXPECT_EQ(t->textAfterOffset(end - 1, QAccessible::LineBoundary, &s, &e), QString());
}

TEST_F(AccessibleTest, CharacterCellsOnScreenFollowTheViewAndTabs) {
  Load(Document());
  QAccessibleTextInterface* t = TextOf();
  const int cw = Form().CharWidth, lh = Form().LineHeight;
  const QPoint origin = Canvas().mapToGlobal(QPoint(0, 0));
  // Line 1 starts with a tab that reaches to the next indent stop.
  const QRect tab = t->characterRect(OffsetOf(0, 1));
  const QRect p = t->characterRect(OffsetOf(1, 1));
  EXPECT_EQ(tab.topLeft(), origin + Cell(0, 1) - QPoint(cw / 2, lh / 2));
  EXPECT_EQ(tab.height(), lh);
  EXPECT_GT(tab.width(), cw);
  EXPECT_EQ(p.left(), tab.right() + 1);
  EXPECT_EQ(p.width(), cw);
  EXPECT_EQ(t->offsetAtPoint(p.center()), OffsetOf(1, 1));
  EXPECT_EQ(t->offsetAtPoint(tab.center()), OffsetOf(0, 1));
  // Scrolled down: the rows move up with the view, and the caret's cell is where the caret is.
  PutCursor(3, 1500);
  Form().TopLine = 1490;
  Form().scOYP = -1;
  Form().DrawBOX();
  const QRect caret = t->characterRect(t->cursorPosition());
  EXPECT_EQ(caret.topLeft(), origin + QPoint(Form().CaretPxX, Form().CaretPxY));
  EXPECT_EQ(caret.top(), origin.y() + 10 * lh);
  EXPECT_EQ(t->offsetAtPoint(caret.center()), OffsetOf(3, 1500));
  // Outside the text area there is no character.
  EXPECT_EQ(t->offsetAtPoint(origin + QPoint(5, 5)), -1);
}

TEST_F(AccessibleTest, TheTextFollowsEveryKindOfChange) {
  Load(Document());
  QAccessibleTextInterface* t = TextOf();
  ASSERT_EQ(t->text(0, -1), Joined());
  const auto same = [&](const char* what) {
    EXPECT_EQ(t->characterCount(), Joined().size()) << what;
    EXPECT_EQ(t->text(0, -1), Joined()) << what;
    EXPECT_EQ(t->cursorPosition(), OffsetOf(Form().CurX, Form().CurY)) << what;
  };
  PutCursor(5, 2);
  Type("xy");
  same("typed");
  Tap(Qt::Key_Backspace, {}, "\b");
  Tap(Qt::Key_Return, {}, "\r");
  same("backspace and enter");
  Tap(Qt::Key_Down);  // the line left is tidied
  same("down");
  QGuiApplication::clipboard()->setText("one\ntwo\nthree");
  Tap(Qt::Key_V, Qt::ControlModifier);
  same("paste");
  Tap(Qt::Key_Down, Qt::ShiftModifier);
  Tap(Qt::Key_Down, Qt::ShiftModifier);
  Tap(Qt::Key_Delete);
  same("selection deleted");
  for (int i = 0; i < 4; ++i) Tap(Qt::Key_Z, Qt::ControlModifier);
  same("undone");
  Tap(Qt::Key_Y, Qt::ControlModifier);
  same("redone");
  Tap(Qt::Key_End, Qt::ControlModifier);
  Tap(Qt::Key_Up, Qt::ShiftModifier);
  Tap(Qt::Key_Up, Qt::ShiftModifier);
  Tap(Qt::Key_Delete);
  same("the last lines deleted");
  Tap(Qt::Key_Z, Qt::ControlModifier);
  same("the last lines back");
  Tap(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  same("every line tidied");
}

TEST_F(AccessibleTest, TheClientMovesTheCaretSelectsAndEdits) {
  Load(Document());
  QAccessibleTextInterface* t = TextOf();
  t->setCursorPosition(OffsetOf(4, 2000));
  EXPECT_EQ(Form().CurY, 2000);
  EXPECT_EQ(Form().CurX, 4);
  EXPECT_LE(Form().TopLine, 2000);
  EXPECT_GT(Form().TopLine + Form().BoxHeight / Form().LineHeight, 2000);
  t->setSelection(0, OffsetOf(0, 2), OffsetOf(2, 2));
  EXPECT_EQ(t->text(OffsetOf(0, 2), OffsetOf(2, 2)), "If");
  int s = -1, e = -1;
  t->selection(0, &s, &e);
  EXPECT_EQ(std::pair(s, e), std::pair(OffsetOf(0, 2), OffsetOf(2, 2)));
  Iface()->editableTextInterface()->replaceText(OffsetOf(5, 2), OffsetOf(9, 2), "Else");
  EXPECT_EQ(Text(2), "If a Else b");
  Iface()->editableTextInterface()->insertText(OffsetOf(0, 3), "one\ntwo ");
  EXPECT_EQ(Text(3), "one");
  Form().Undo();
  Form().Undo();
  EXPECT_EQ(Text(2), "If a Then b");
}

TEST_F(AccessibleTest, WhileNothingListensTheTextIsSummedAfreshWhenNextAsked) {
  Load(Document());
  QAccessibleTextInterface* t = TextOf();
  EXPECT_EQ(t->characterCount(), Joined().size());
  QAccessible::setActive(false);
  PutCursor(0, 10);
  Type("abc");
  Tap(Qt::Key_Return, {}, "\r");
  QAccessible::setActive(true);
  EXPECT_EQ(t->characterCount(), Joined().size());
  EXPECT_EQ(t->text(0, -1), Joined());
}

}  // namespace
