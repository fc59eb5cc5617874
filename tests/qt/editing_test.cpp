// The editor through the real window: keys, mouse and clipboard in, the
// document, the state and the canvas pixels out.
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <functional>

#include "platform/qt/cp1252.h"
#include "qt_fixture.h"
#include "settings/settings.h"

namespace {

// Navigation keys drop keys that come within 0.03 s of the last one.
constexpr int kKeyGap = 40;

class EditingTest : public QtEditorTest {
 protected:
  // One key event as the desktop sends it, after the pause a typist leaves.
  void Key(bool press, int key, Qt::KeyboardModifiers mods = {}, const QString& text = {}) {
    QTest::qWait(kKeyGap);
    QTest::simulateEvent(window->windowHandle(), press, key, mods, text, false);
  }
  void Tap(int key, Qt::KeyboardModifiers mods = {}, const QString& text = {}) {
    Key(true, key, mods, text);
    Key(false, key, mods, text);
  }
  // Types printable ASCII one key at a time: Qt names those keys by their
  // upper-case character.
  void TypeKeys(const std::string& keys, const std::function<void(size_t typed)>& after) {
    for (size_t k = 0; k < keys.size(); ++k) {
      const char c = keys[k];
      Tap(QChar(c).toUpper().unicode(), {}, QString(QChar(c)));
      after(k + 1);
      if (HasFatalFailure()) return;
    }
  }
  // The colour a character cell of the window's picture was drawn in: the
  // one whose blend with the cell's background best explains its inkiest pixel.
  uint32_t InkOf(const QImage& shot, int c, int y, std::initializer_list<uint32_t> candidates) {
    const int x0 = 8 + 44 + c * Form().CharWidth, y0 = 8 + (y - Form().TopLine) * Form().LineHeight;
    const QColor back = shot.pixelColor(x0, y0);
    QColor ink = back;
    auto dist = [](const QColor& a, const QColor& b) {
      return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
    };
    for (int yy = y0; yy < y0 + Form().LineHeight; ++yy)
      for (int xx = x0; xx < x0 + Form().CharWidth; ++xx)
        if (dist(shot.pixelColor(xx, yy), back) > dist(ink, back)) ink = shot.pixelColor(xx, yy);
    if (dist(ink, back) < 60) return 0xFFFFFFFF;  // no ink at all
    uint32_t best = 0xFFFFFFFF;
    double bestError = 1e9;
    for (const uint32_t c : candidates) {
      const QColor target(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
      // Distance of the ink from the segment between background and target.
      double t = 0, num = 0, den = 0;
      const double d[3] = {double(target.red() - back.red()), double(target.green() - back.green()),
                           double(target.blue() - back.blue())};
      const double p[3] = {double(ink.red() - back.red()), double(ink.green() - back.green()),
                           double(ink.blue() - back.blue())};
      for (int i = 0; i < 3; ++i) num += p[i] * d[i], den += d[i] * d[i];
      t = den > 0 ? std::clamp(num / den, 0.0, 1.0) : 0;
      double error = 0;
      for (int i = 0; i < 3; ++i) error += (p[i] - t * d[i]) * (p[i] - t * d[i]);
      if (error < bestError) bestError = error, best = c;
    }
    return best;
  }
};

TEST_F(EditingTest, TypedLineIsRecasedAndColoured) {
  PutCursor(0, 2);  // the empty line of the demo
  QTest::keyClicks(&Canvas(), "print \"hi\"; 15 ' note");
  EXPECT_EQ(Text(2), "Print \"hi\"; 15 ' note");
  EXPECT_EQ(Form().CurX, 21);
  const QImage shot = window->grab().toImage();
  using namespace modSettings;
  const auto palette = {clrText, clrKeyword, clrNumber, clrString, clrComment};
  EXPECT_EQ(InkOf(shot, 0, 2, palette), clrKeyword);   // P
  EXPECT_EQ(InkOf(shot, 4, 2, palette), clrKeyword);   // t
  EXPECT_EQ(InkOf(shot, 7, 2, palette), clrString);    // h
  EXPECT_EQ(InkOf(shot, 10, 2, palette), clrText);     // ;
  EXPECT_EQ(InkOf(shot, 12, 2, palette), clrNumber);   // 1
  EXPECT_EQ(InkOf(shot, 17, 2, palette), clrComment);  // n
  EXPECT_EQ(InkOf(shot, 5, 2, palette), 0xFFFFFFFFu);  // a space shows no ink
}

TEST_F(EditingTest, AStringTypedKeyByKeyStaysAsTyped) {
  Load({"", "end"});
  const std::string typed = "x$ = \"if you print this then end\"";
  TypeKeys(typed, [&](size_t k) { ASSERT_EQ(Text(0), typed.substr(0, k)); });
  Tap(Qt::Key_Down);
  EXPECT_EQ(Form().CurY, 1);
  EXPECT_EQ(Text(0), typed);
  EXPECT_EQ(Text(1), "End") << "keywords outside strings are still recased";
}

TEST_F(EditingTest, LeavingALineKeepsItsCommentAsTyped) {
  Load({"", ""});
  TypeKeys("x=1 ' see https://example.org/my-page", [](size_t) {});
  Tap(Qt::Key_Down);
  EXPECT_EQ(Form().CurY, 1);
  EXPECT_EQ(Text(0), "x = 1 ' see https://example.org/my-page");
  TypeKeys("' see https://example.org/my-page", [](size_t) {});
  Tap(Qt::Key_Up);
  EXPECT_EQ(Form().CurY, 0);
  EXPECT_EQ(Text(1), "' see https://example.org/my-page");
}

TEST_F(EditingTest, ATypedLetterGoesThroughTheHookBeforeItsCharacter) {
  Load({"a", "b", "c", "a=1", "d"});
  PutCursor(3, 3);
  // What the canvas finds when the key event reaches it.
  struct Probe : QObject {
    frmMain* form = nullptr;
    double lastKeyTime = -1;
    std::string text;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) {
        lastKeyTime = form->LastKeyTime;
        text = modSTR::Lines.at(3).Text;
      }
      return false;
    }
  } probe;
  probe.form = &Form();
  Canvas().installEventFilter(&probe);
  const double before = Form().LastKeyTime;

  Tap(Qt::Key_Plus, {}, "+");
  EXPECT_GT(probe.lastKeyTime, before);  // the hook's KeyPress has run ...
  EXPECT_EQ(probe.text, "a=1");          // ... and the character has not yet come
  EXPECT_EQ(Text(3), "a=1+");
  EXPECT_EQ(Form().CurX, 4);
  EXPECT_EQ(Form().scOYP, Form().TopLine);  // repainted in full
  const QImage shot = window->grab().toImage();
  EXPECT_NE(InkOf(shot, 3, 3, {modSettings::clrText}), 0xFFFFFFFFu);  // the "+" is on screen

  Tap(Qt::Key_2, {}, "2");
  Tap(Qt::Key_Down);
  EXPECT_EQ(Form().CurY, 4);
  EXPECT_EQ(Text(3), "a = 1 + 2");  // tidied when the cursor left it
}

TEST_F(EditingTest, ControlKeysArriveAsTheirCharacters) {
  Load({"x"});
  PutCursor(1, 0);
  QTest::keyClick(&Canvas(), Qt::Key_Tab);
  EXPECT_EQ(Text(0), "x   ");  // to the next tab stop
  QTest::keyClick(&Canvas(), Qt::Key_Return);
  ASSERT_EQ(modSTR::LineCount(), 2);
  EXPECT_EQ(Form().CurY, 1);
  QTest::keyClick(&Canvas(), Qt::Key_Backspace);
  EXPECT_EQ(modSTR::LineCount(), 1);
  QTest::keyClick(&Canvas(), Qt::Key_A, Qt::ControlModifier);  // select all
  EXPECT_EQ(Form().GetSelect(), -1);
  QTest::keyClick(&Canvas(), Qt::Key_Escape);  // does nothing
  EXPECT_EQ(Form().GetSelect(), -1);
}

// Shift+Tab as the desktop sends it (Qt's Backtab with Shift held) outdents,
// the line or the selected block, one undo step each.
TEST_F(EditingTest, ShiftTabOutdents) {
  Load({"        x = 1", "    y", "z"});
  PutCursor(10, 0);
  Key(true, Qt::Key_Shift);
  Tap(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Text(0), "    x = 1");
  EXPECT_EQ(Form().CurX, 6);  // still before the "="
  Form().SelStartX = 0;
  Form().SelStartY = 0;
  Form().SelEndX = 1;
  Form().SelEndY = 2;
  Tap(Qt::Key_Backtab, Qt::ShiftModifier);
  Key(false, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(Text(0), "x = 1");
  EXPECT_EQ(Text(1), "y");
  EXPECT_EQ(Text(2), "z");
  Tap(Qt::Key_Z, Qt::ControlModifier, "\x1a");
  EXPECT_EQ(Text(0), "    x = 1");
  EXPECT_EQ(Text(1), "    y");
  Tap(Qt::Key_Z, Qt::ControlModifier, "\x1a");
  EXPECT_EQ(Text(0), "        x = 1");
  EXPECT_EQ(Form().CurX, 10);
}

TEST_F(EditingTest, NavigationKeysMoveTheCursorAndShiftSelects) {
  Load({"abc", "defgh"});
  PutCursor(1, 0);
  Tap(Qt::Key_Right);
  EXPECT_EQ(Form().CurX, 2);
  Key(true, Qt::Key_Shift);
  Tap(Qt::Key_Down, Qt::ShiftModifier);
  Key(false, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(Form().CurX, 2);  // the cursor stays; the moving end goes down
  EXPECT_EQ(Form().SelEndY, 1);
  EXPECT_EQ(Form().GetSelect(), -1);
  Tap(Qt::Key_Delete, {}, "\x7f");
  EXPECT_EQ(modSTR::LineCount(), 1);
  EXPECT_EQ(Text(0), "abfgh");
}

// A quick hand, xdotool and QTest alike press Ctrl only a moment before End
// or Right; the key must not be lost to the Ctrl. Right after a file opened,
// with its "?" message dismissed by Enter, and with no message.
TEST_F(EditingTest, ACtrlJumpRightAfterTheCtrlIsNotLost) {
  QTemporaryDir dir;
  const std::pair<const char*, std::string> files[] = {
      {"lossy.bas", "rem \xCE\xA9 omega\r\nprint 1\r\nend\r\n"},  // Windows-1252 has no omega: "?"
      {"plain.bas", "rem omega\r\nprint 1\r\nend\r\n"},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    int messages = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      ++messages;
      QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start(10);
    window->OpenArgument(file.fileName());
    poll.stop();
    EXPECT_EQ(messages, name[0] == 'l' ? 1 : 0);
    window->activateWindow();  // as a window manager does once the message has gone
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(QApplication::focusWidget(), &Canvas());

    QTest::keyClick(window->windowHandle(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Form().CurY, 2);
    EXPECT_EQ(Form().CurX, 3);
    QTest::keyClick(window->windowHandle(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(window->windowHandle(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Form().CurY, 0);
    EXPECT_EQ(Form().CurX, 4);  // the start of the next word
  }
}

// A held key's auto-repeat comes at most once per 0.03 s; fresh presses, as
// fast as they come, all count.
TEST_F(EditingTest, OnlyAHeldKeysRepeatIsHeldBack) {
  std::vector<std::string> lines(40, "x");
  Load(lines);
  PutCursor(0, 0);
  auto press = [&](bool repeat) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(&Canvas(), &down);
  };
  for (int i = 0; i < 5; ++i) {
    press(false);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&Canvas(), &up);
  }
  EXPECT_EQ(Form().CurY, 5);

  QElapsedTimer since;
  press(false);
  since.start();
  press(true);
  // Only a slow machine leaves 0.03 s between two events sent one after the other.
  if (since.elapsed() < 25) {
    EXPECT_EQ(Form().CurY, 6);
  }
  QTest::qWait(kKeyGap);
  const int before = Form().CurY;
  press(true);
  EXPECT_EQ(Form().CurY, before + 1);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&Canvas(), &up);
}

TEST_F(EditingTest, HomeEndPageAndWordKeysMoveTheCursorAndTheView) {
  std::vector<std::string> lines;
  for (int i = 0; i < 60; ++i) lines.push_back("    word" + std::to_string(i) + " = x");
  Load(lines);
  PutCursor(6, 0);
  const int page = Form().BoxHeight / Form().LineHeight;
  ASSERT_LT(page, 40);
  auto expectAt = [&](int x, int y, int top) {
    EXPECT_EQ(Form().CurX, x);
    EXPECT_EQ(Form().CurY, y);
    EXPECT_EQ(Form().TopLine, top);
  };
  auto ctrlTap = [&](Qt::Key key) {
    Key(true, Qt::Key_Control);
    Tap(key, Qt::ControlModifier);
    Key(false, Qt::Key_Control, Qt::ControlModifier);
  };

  Tap(Qt::Key_Home);
  expectAt(4, 0, 0);
  Tap(Qt::Key_Home);
  expectAt(0, 0, 0);
  Tap(Qt::Key_End);
  expectAt(13, 0, 0);
  Tap(Qt::Key_PageDown);
  expectAt(13, page, page);
  ctrlTap(Qt::Key_End);
  expectAt(14, 59, 60 - page);
  ctrlTap(Qt::Key_Left);
  expectAt(13, 59, 60 - page);  // x
  ctrlTap(Qt::Key_Left);
  expectAt(11, 59, 60 - page);  // =
  ctrlTap(Qt::Key_Left);
  expectAt(4, 59, 60 - page);  // word59
  ctrlTap(Qt::Key_Left);
  expectAt(13, 58, 60 - page);  // across the line end
  ctrlTap(Qt::Key_Right);
  expectAt(4, 59, 60 - page);
  EXPECT_EQ(Form().pc.Pixel(Form().CaretPxX, Form().CaretPxY), modSettings::clrText);

  Key(true, Qt::Key_Shift);
  Tap(Qt::Key_Home, Qt::ShiftModifier);
  Key(false, Qt::Key_Shift, Qt::ShiftModifier);
  expectAt(4, 59, 60 - page);  // the cursor stays; the moving end goes home
  EXPECT_EQ(Form().SelEndX, 0);
  EXPECT_EQ(Form().SelEndY, 59);
  EXPECT_EQ(Form().CaretPhase, -1);

  ctrlTap(Qt::Key_Home);
  expectAt(0, 0, 0);
  EXPECT_EQ(Form().GetSelect(), 0);
  Tap(Qt::Key_PageUp);
  expectAt(0, 0, 0);
  EXPECT_EQ(Text(59), "    word59 = x");
}

TEST_F(EditingTest, CopyPutsTheSelectionOnTheClipboardAndPasteTakesItBack) {
  Load({"first line", "second", "third"});
  PutCursor(6, 0);
  Form().SelStartX = 6;
  Form().SelEndX = 3;
  Form().SelEndY = 1;
  QTest::keyClick(&Canvas(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "line\nsec");

  PutCursor(5, 2);
  QTest::keyClick(&Canvas(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(modSTR::LineCount(), 4);
  EXPECT_EQ(Text(2), "thirdline");
  EXPECT_EQ(Text(3), "sec");

  // Text from elsewhere, with LF line ends and a character outside the set.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("a\nж"));
  QTest::keyClick(&Canvas(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(modSTR::LineCount(), 5);
  EXPECT_EQ(Text(3), "seca");
  EXPECT_EQ(Text(4), "?");
}

TEST_F(EditingTest, AnotherProgramsLinesEndAtLfAndCrLfAlike) {
  Load({"<>"});
  PutCursor(1, 0);
  QGuiApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\nthr\ree\r\r\n"));
  QTest::keyClick(&Canvas(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(modSTR::LineCount(), 4);
  EXPECT_EQ(Text(0), "<one");
  EXPECT_EQ(Text(1), "two");
  EXPECT_EQ(Text(2), "thr\ree\r");  // a CR of its own stays in its line
  EXPECT_EQ(Text(3), ">");
}

TEST_F(EditingTest, AWholeDocumentGoesOutAndComesBackThroughTheClipboard) {
  // Long and short lines, plain ASCII and not, lone CRs and empty lines: the
  // clipboard edge takes different roads for each.
  std::vector<std::string> lines;
  QString expected;
  for (int i = 0; i < 3000; ++i) {
    std::string line = "line " + std::to_string(i);
    if (i % 3 == 0) line += " caf\xE9 \x80 \x93q\x94";
    if (i % 5 == 0) line += std::string(40 + i % 50, 'x');
    if (i % 7 == 0) line += "\rlone";
    if (i % 11 == 0) line.clear();
    lines.push_back(line);
    if (i) expected += u'\n';
    expected += cp1252::ToUnicode(line);
  }
  Load(lines);
  QTest::keyClick(&Canvas(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&Canvas(), Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(QGuiApplication::clipboard()->text(), expected);

  Load({"", "tail"});
  QTest::keyClick(&Canvas(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(modSTR::LineCount(), 3001);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(Text(i), lines[i]) << "line " << i;
  EXPECT_EQ(Text(3000), "tail");
}

TEST_F(EditingTest, ClicksPlaceTheCursorAndSelect) {
  Load({"Dim abc", "x"});
  const int w = Form().CharWidth;
  const QPoint row0(0, Form().LineHeight / 2);
  QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier,
                    row0 + QPoint(44 + static_cast<int>(2.6 * w), 0));
  EXPECT_EQ(Form().CurY, 0);
  EXPECT_EQ(Form().CurX, 3);
  // Shift+click: from the cursor to the click; the cursor stays.
  QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::ShiftModifier,
                    QPoint(44 + w / 4, Form().LineHeight + 2));
  EXPECT_EQ(Form().CurX, 3);
  EXPECT_EQ(Form().SelEndY, 1);
  EXPECT_EQ(Form().SelEndX, 0);
  // A double-click selects the word: press, release, double-click, release.
  const QPoint inAbc = row0 + QPoint(44 + 5 * w, 0);
  QTest::mousePress(&Canvas(), Qt::LeftButton, Qt::NoModifier, inAbc);
  QTest::mouseRelease(&Canvas(), Qt::LeftButton, Qt::NoModifier, inAbc);
  QTest::mouseDClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, inAbc);
  QTest::mouseRelease(&Canvas(), Qt::LeftButton, Qt::NoModifier, inAbc);
  EXPECT_EQ(Form().SelStartX, 4);
  EXPECT_EQ(Form().SelEndX, 7);
  EXPECT_EQ(Form().SelStartY, 0);
}

TEST_F(EditingTest, PointerIsAnIBeamOverTheText) {
  QMouseEvent overText(QEvent::MouseMove, QPointF(100, 50), QPointF(100, 50), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&Canvas(), &overText);
  EXPECT_EQ(Canvas().cursor().shape(), Qt::IBeamCursor);
  QMouseEvent overGutter(QEvent::MouseMove, QPointF(20, 50), QPointF(20, 50), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&Canvas(), &overGutter);
  EXPECT_EQ(Canvas().cursor().shape(), Qt::ArrowCursor);
}

TEST_F(EditingTest, DraggingTheThumbScrolls) {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back(std::to_string(i));
  Load(lines);
  ASSERT_GT(Form().ScrollRatio, 0);
  const int x = Form().BoxWidth - 8;
  const QPoint grab(x, static_cast<int>(Form().ThumbPos) + Form().ThumbLen / 2);
  QTest::mousePress(&Canvas(), Qt::LeftButton, Qt::NoModifier, grab);
  QMouseEvent drag(QEvent::MouseMove, grab + QPoint(0, 60), grab + QPoint(0, 60), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Canvas(), &drag);
  QTest::mouseRelease(&Canvas(), Qt::LeftButton, Qt::NoModifier, grab + QPoint(0, 60));
  EXPECT_DOUBLE_EQ(Form().ThumbPos, 60);
  EXPECT_EQ(Form().TopLine, std::lrint(Form().ScrollRatio * 60));
  EXPECT_GT(Form().TopLine, 0);
  EXPECT_EQ(Form().scOYP, Form().TopLine);
}

}  // namespace
