// Windows-1252 at the edges, and the clipboard's line breaks.
#include <QClipboard>
#include <QMimeData>
#include <iterator>
#include <random>

#include "platform/qt/cp1252.h"
#include "qt_fixture.h"

namespace {

TEST(Cp1252Test, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(cp1252::FromUnicode(cp1252::ToUnicode(all)), all);
}

TEST(Cp1252Test, MapsTheWindowsBlockAndReplacesWhatItCannotHold) {
  EXPECT_EQ(cp1252::ToUnicode("\x80\x85\x8A\x9F\xE9"), QString::fromUtf8("€…ŠŸé"));
  EXPECT_EQ(cp1252::FromUnicode(QString::fromUtf8("a€–é")), "a\x80\x96\xE9");
  EXPECT_EQ(cp1252::FromUnicode(QString::fromUtf8("жx😀\u0080")), "?x??");
}

TEST(Cp1252Test, TheClipboardEdgeConvertsEachByteAndLineBreak) {
  // Every byte, and CR LF pairs that go out as LF.
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  all += "\r\n\r\n\rx\r";
  const QString out = QString::fromUtf8(cp1252::ToClipboard(all));
  EXPECT_EQ(out.count(u'\r'), 3);  // the CRs of the pairs are gone, the three lone ones stay
  EXPECT_EQ(out.count(u'\n'), 3);
  std::string back = all;
  back.replace(back.find("\r\n\r\n"), 4, "\n\n");
  EXPECT_EQ(cp1252::FromUnicode(out), back);
  // A character outside the BMP or a lone surrogate is one "?", even before LF.
  const QString odd = QString::fromUtf8("\xF0\x9F\x98\x80\n") + QChar(0xD800) + u'\n';
  EXPECT_EQ(cp1252::FromUnicode(odd), "?\n?\n");
}

TEST(Cp1252Test, ALongClipboardTextConvertsTheSameAtEveryPosition) {
  // Seven units a time, so that over a long text every pair, CR LF and lone LF
  // falls at every offset of whatever pieces the conversion works in.
  QString in;
  std::string want, out;
  for (int k = 0; k < 20'000; ++k) {
    in += QString::fromUtf8("a\xF0\x9F\x98\x80\r\nc\n");
    want += "a?\r\nc\n";  // every unit one byte as it is
    out += "a?\nc\n";
  }
  EXPECT_EQ(cp1252::FromUnicode(in), want);
  EXPECT_EQ(cp1252::FromUnicode(QString::fromUtf8(cp1252::ToClipboard(want))), out);
}

// What the clipboard gets for the editor's text, made by Qt's own conversion.
QByteArray QtUtf8(const std::string& text) {
  return cp1252::ToUnicode(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8();
}

TEST(Cp1252Test, TheClipboardTextIsTheSameWhereverBreaksAndHighBytesFall) {
  // Runs of plain letters of every length between CR LF, lone CR, lone LF
  // and bytes beyond ASCII, checked against Qt's own conversion.
  const std::string_view pieces[] = {"\r\n", "\r", "\n", "\x80", "\xE9\r\n", "\xFF"};
  std::string text;
  for (int k = 0; k < 3000; ++k) text += std::string(k % 19, 'a') + std::string(pieces[k % 6]);
  EXPECT_EQ(cp1252::ToClipboard(text), QtUtf8(text));
  for (size_t n = 0; n < 200; ++n)
    ASSERT_EQ(cp1252::ToClipboard(text.substr(n, 23)), QtUtf8(text.substr(n, 23))) << n;
}

TEST(Cp1252Test, ATextOfCharactersThatTakeThreeBytesGoesOutWhole) {
  // A "€" is three bytes of UTF-8, the most a byte of the editor's can take:
  // the room for them is counted ahead, sixteen bytes at a time and more than
  // 255 times sixteen.
  for (const size_t n : {1, 15, 16, 17, 40, 4080, 4097, 10'000}) {
    const std::string euros(n, '\x80');
    for (const scan::Way way : {scan::Way::Portable, scan::Way::Sse2})
      ASSERT_EQ(cp1252::ToClipboard(euros, way), QtUtf8(euros)) << n;
  }
}

// The text of a unit at a time, as plainly as it can be said: what the fast
// ways must agree with.
std::string OneByOne(const QString& text) {
  std::string out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out += '?';
      ++i;
    } else {
      out += cp1252::FromUnicode(QChar::isSurrogate(u) ? char32_t{0xFFFD} : char32_t{u});
    }
  }
  return out;
}

// Texts mostly of runs of ASCII, as source is, between units of every kind
// the narrowing treats apart: CR, LF, CR LF, the Windows block, Latin-1, the
// C1 controls, characters Windows-1252 lacks, surrogates paired and alone.
QString RandomUnits(std::mt19937& rng, size_t length) {
  const char16_t odd[] = {u'\r',  u'\n',  0x20AC, 0x2122, 0x0178, 0x017E, 0x0081,
                          0x008D, 0x0090, 0x0080, 0x009F, 0x00A0, 0x00E9, 0x00FF,
                          0x0100, 0x4E2D, 0xFFFD, 0xD83D, 0xDE00, 0x007F};
  QString text;
  while (static_cast<size_t>(text.size()) < length) {
    for (size_t run = rng() % 40; run > 0; --run) text += QChar(char16_t(' ' + rng() % 95));
    if (rng() % 5 == 0)
      text += QString::fromUtf8("\xF0\x9F\x98\x80");  // a pair
    else if (rng() % 3 == 0)
      text += QStringLiteral("\r\n");
    else
      text += QChar(odd[rng() % std::size(odd)]);
  }
  text.truncate(static_cast<qsizetype>(length));
  return text;
}

TEST(Cp1252Test, TheSse2AndPortableWaysAgreeOnRandomText) {
  std::mt19937 rng(20261226);
  for (int round = 0; round < 3000; ++round) {
    const QString text = RandomUnits(rng, rng() % 300);
    // Every start, so that each unit falls at every place of a chunk.
    const QString part = text.mid(round % 32);
    const std::string want = OneByOne(part);
    for (const scan::Way way : {scan::Way::Portable, scan::Way::Sse2})
      ASSERT_EQ(cp1252::FromUnicode(part, way), want)
          << round << (way == scan::Way::Sse2 ? " sse2" : " portable");
    // The way out, and back from the UTF-8 of the text itself.
    const QByteArray utf8 = part.toUtf8();
    const std::string back = OneByOne(QString::fromUtf8(utf8));
    for (const scan::Way way : {scan::Way::Portable, scan::Way::Sse2}) {
      ASSERT_EQ(cp1252::ToClipboard(want, way), QtUtf8(want)) << round;
      ASSERT_EQ(cp1252::FromUtf8(std::string_view(utf8.constData(), utf8.size()), way), back)
          << round;
    }
  }
}

TEST(Cp1252Test, ALargeTextNarrowsTheSameAcrossTheBlocksItIsDoneIn) {
  // Long enough for many of the blocks it is done in (16,384 units), pairs
  // just before, across and after each block's end, and a text of nothing
  // but LFs.
  std::mt19937 rng(7);
  QString text = RandomUnits(rng, 200'000);
  for (qsizetype end = 16384; end + 2 < text.size(); end += 16384)
    for (const qsizetype at : {end - 2, end, end + 2}) {
      text[at - 1] = QChar(char16_t(0xD83D));
      text[at] = QChar(char16_t(0xDE00));
    }
  const QString lfs(70'000, u'\n');
  for (const QString& t : {text, lfs})
    for (const scan::Way way : {scan::Way::Portable, scan::Way::Sse2})
      EXPECT_EQ(cp1252::FromUnicode(t, way), OneByOne(t));
}

TEST(Cp1252Test, AnOwnCopyReadsBackAsTheTextQtDecodesFromIt) {
  // Every byte, CR LF, lone CR and LF and runs of letters, read back from the
  // UTF-8 bytes and from the UTF-16 Qt makes of them.
  std::mt19937 rng(12);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    while (text.size() < static_cast<size_t>(rng() % 300)) {
      text.append(rng() % 40, static_cast<char>('a' + rng() % 26));
      const std::string_view odd[] = {"\r\n", "\r", "\n", "\n\r"};
      if (rng() % 2)
        text += odd[rng() % std::size(odd)];
      else
        text += static_cast<char>(rng() % 256);
    }
    const QByteArray utf8 = cp1252::ToClipboard(text);
    const std::string want = cp1252::FromUnicode(QString::fromUtf8(utf8));
    for (const scan::Way way : {scan::Way::Portable, scan::Way::Sse2})
      ASSERT_EQ(cp1252::FromUtf8(std::string_view(utf8.constData(), utf8.size()), way), want)
          << round;
  }
}

using ClipboardTest = QtEditorTest;

TEST_F(ClipboardTest, LinesGoOutWithLfAndComeBackAsCopied) {
  QtHost& host = window->Host();
  host.SetClipboardText("one\r\ntwo\r\n\r\nthree\rfour");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "one\ntwo\n\nthree\rfour");
  EXPECT_EQ(host.ClipboardText().text, "one\r\ntwo\r\n\r\nthree\rfour");
}

TEST_F(ClipboardTest, TheOwnCopyPastesAsCopiedAndOthersReadItsUtf8) {
  // Other readers get the UTF-8 with LF between lines, as they always have;
  // a paste here takes the copy's own bytes, even those the clipboard's
  // line breaks would not bring back (an LF alone in a line, CR CR LF).
  std::string every;
  for (int c = 0; c < 256; ++c) every.push_back(static_cast<char>(c));
  const std::string texts[] = {"one\r\ntwo\r\n\r\nthree\rfour", every, "x\r\r\ny\r",
                               "caf\xE9 \x80\r\n" + std::string(100, 'a') + "\x93q\x94\r\n"};
  QtHost& host = window->Host();
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const std::string& text : texts) {
    host.SetClipboardText(text);
    EXPECT_EQ(host.ClipboardText().text, text);
    EXPECT_FALSE(host.ClipboardText().lfBreaks);
    const QMimeData* data = clipboard->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList({QStringLiteral("text/plain"),
                                            QStringLiteral("application/x-tidybas-copy")}));
    EXPECT_EQ(data->data(QStringLiteral("text/plain")), QtUtf8(text));
    EXPECT_EQ(clipboard->text(), QString::fromUtf8(QtUtf8(text)));
    EXPECT_TRUE(data->data(QStringLiteral("application/x-tidybas-copy")).isEmpty());
    EXPECT_EQ(host.ClipboardText().text, text);
  }
}

TEST_F(ClipboardTest, WhatComesAfterTheOwnCopyIsPastedInstead) {
  QtHost& host = window->Host();
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Another program's text.
  host.SetClipboardText("mine\r\n");
  clipboard->setText(QString::fromUtf8("theirs\nCaf\xC3\xA9"));
  EXPECT_EQ(host.ClipboardText().text, "theirs\nCaf\xE9");
  EXPECT_TRUE(host.ClipboardText().lfBreaks);
  // Another editor's copy, as it reaches this one: marked, read from its bytes.
  host.SetClipboardText("mine\r\n");
  auto* other = new QMimeData;
  other->setData(QStringLiteral("text/plain"), QByteArray("one\ntwo\rthree \xC3\xA9"));
  other->setData(QStringLiteral("application/x-tidybas-copy"), QByteArray());
  clipboard->setMimeData(other);
  EXPECT_EQ(host.ClipboardText().text, "one\ntwo\rthree \xE9");
  EXPECT_TRUE(host.ClipboardText().lfBreaks);
}

TEST_F(ClipboardTest, TextFromOtherProgramsIsConverted) {
  QtHost& host = window->Host();
  QGuiApplication::clipboard()->setText(QString::fromUtf8("\nCafé\r\nжar\n"));
  EXPECT_EQ(host.ClipboardText().text, "\nCaf\xE9\r\n?ar\n");
  host.SetClipboardText("\x80 \x93q\x94");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("€ “q”"));
}

TEST_F(ClipboardTest, IsEmptyWithoutText) {
  QtHost& host = window->Host();
  host.SetClipboardText("x");
  host.ClearClipboard();
  EXPECT_EQ(host.ClipboardText().text, "");
  auto* image = new QMimeData;
  image->setData("image/png", QByteArray("\x89PNG", 4));
  QGuiApplication::clipboard()->setMimeData(image);
  EXPECT_EQ(host.ClipboardText().text, "");
}

}  // namespace
