// Keys of other layouts: text an input method composed (a dead key and a
// letter) reaches the canvas and the completion list as typed characters,
// and a key without a US symbol still passes the keyboard hook.
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>

#include "qt_fixture.h"
#include "qt_widgets.h"

namespace {

void Commit(QObject* to, const QString& text, const QString& preedit = QString()) {
  QInputMethodEvent e(preedit, {});
  e.setCommitString(text);
  QApplication::sendEvent(to, &e);
}

class ForeignKeysTest : public QtEditorTest {};

struct CommitCase {
  const char* commit;  // UTF-8
  std::string typed;   // what the line gains, Windows-1252
};

TEST_F(ForeignKeysTest, CommittedTextIsTypedAsWindows1252) {
  const CommitCase cases[] = {
      {"é", "\xE9"}, {"€", "\x80"}, {"ñü", "\xF1\xFC"},
      {"ж", "?"},    {"😀", "?"},    {"a\x01\nb", "ab"},  // control characters are keys' business
      {"", ""},
  };
  for (const CommitCase& c : cases) {
    SCOPED_TRACE(c.commit);
    Load({"x"});
    PutCursor(1, 0);
    Commit(&Canvas(), QString::fromUtf8(c.commit));
    EXPECT_EQ(Text(0), "x" + c.typed);
    EXPECT_EQ(Form().CurX, static_cast<int>(1 + c.typed.size()));
  }
}

TEST_F(ForeignKeysTest, TextStillBeingComposedTypesNothing) {
  Load({"x"});
  PutCursor(1, 0);
  Commit(&Canvas(), QString(), QString::fromUtf8("´"));
  EXPECT_EQ(Text(0), "x");
  EXPECT_EQ(Form().CurX, 1);
}

TEST_F(ForeignKeysTest, CanvasTakesInputMethodTextAndPlacesItsWindowAtTheCaret) {
  Load({"Print 1", "Dim abc"});
  PutCursor(3, 1);
  EXPECT_TRUE(Canvas().testAttribute(Qt::WA_InputMethodEnabled));
  QInputMethodQueryEvent q(Qt::ImEnabled | Qt::ImCursorRectangle);
  QApplication::sendEvent(&Canvas(), &q);
  EXPECT_TRUE(q.value(Qt::ImEnabled).toBool());
  EXPECT_EQ(q.value(Qt::ImCursorRectangle).toRect(),
            QRect(Form().CaretPxX, Form().CaretPxY, 1, Form().LineHeight));
  EXPECT_EQ(Form().CaretPxX, 44 + 3 * Form().CharWidth);
  EXPECT_EQ(Form().CaretPxY, Form().LineHeight);
}

TEST_F(ForeignKeysTest, AKeyOfAnotherLayoutPassesTheHookAndTypes) {
  Load({"x"});
  PutCursor(1, 0);
  Form().LastKeyTime = 0;
  Form().scOYP = 5;  // the hook's key press marks the canvas for a full repaint
  Form().TopLine = 5;
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"));
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"));
  QApplication::sendEvent(&Canvas(), &down);
  QApplication::sendEvent(&Canvas(), &up);
  EXPECT_GT(Form().LastKeyTime, 0);
  EXPECT_EQ(Text(0), "x\xE9");
  EXPECT_EQ(window->Host().GetKeyState(223), 0);
}

TEST(QtListBoxComposed, TakesInputMethodTextWhateverItemIsCurrent) {
  QtWidgetEditor ed;
  ed.canvas.show();
  EXPECT_TRUE(ed.list.testAttribute(Qt::WA_InputMethodEnabled));
  ed.OpenList({"Dim", "Do"});
  ed.list.SetListIndex(1);  // the view would switch it off for an item it cannot edit
  EXPECT_TRUE(ed.list.testAttribute(Qt::WA_InputMethodEnabled));
  ed.list.Clear();
  EXPECT_TRUE(ed.list.testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(QtListBoxComposed, CommittedTextSkipsTheListsOwnSearch) {
  QtWidgetEditor ed;
  ed.list.Attach(nullptr);
  ed.canvas.show();
  ed.OpenList({"Dim", "\xE9t\xE9", "Do"});  // the view's own search would pick "été"
  Commit(&ed.list, QString::fromUtf8("é"));
  EXPECT_EQ(ed.list.ListIndex(), 0);
}

TEST(QtListBoxComposed, CommittedTextGoesToItsKeyPressHandler) {
  QtWidgetEditor ed;
  ed.Load({"x = "}, 4);
  ed.canvas.show();
  ed.OpenList({"alpha", "beta"});
  Commit(&ed.list, QString::fromUtf8("ä€"));
  EXPECT_EQ(ed.Text(0), "x = \xE4\x80");
  EXPECT_EQ(ed.form.CurX, 6);
}

TEST(QtListBoxComposed, ASpaceAcceptsTheItemAndLeavesTheRestToTheCanvas) {
  QtWidgetEditor ed;
  ed.Load({"x pr"}, 4);
  ed.canvas.show();
  ed.OpenList({"prism", "prawn"});
  Commit(&ed.list, QString::fromUtf8(" é "));
  EXPECT_FALSE(ed.list.Visible());
  EXPECT_EQ(ed.Text(0), "x prism\xE9 ");
}

}  // namespace
