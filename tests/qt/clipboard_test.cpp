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
  // Every byte but LF, which the way back turns into CR LF.
  std::string all;
  for (int c = 0; c < 256; ++c)
    if (c != '\n') all.push_back(static_cast<char>(c));
  all += "\r\n\r\n\rx\r";
  const QString out = QString::fromUtf8(cp1252::ToClipboard(all));
  EXPECT_EQ(out.count(u'\r'), 3);  // the CRs of the pairs are gone, the three lone ones stay
  EXPECT_EQ(out.count(u'\n'), 2);
  EXPECT_EQ(cp1252::FromClipboard(out), all);
  // A character outside the BMP or a lone surrogate is one "?", even before LF.
  const QString odd = QString::fromUtf8("\xF0\x9F\x98\x80\n") + QChar(0xD800) + u'\n';
  EXPECT_EQ(cp1252::FromClipboard(odd), "?\r\n?\r\n");
}

TEST(Cp1252Test, ALongClipboardTextConvertsTheSameAtEveryPosition) {
  // Seven units a time, so that over a long text every pair, CR LF and lone LF
  // falls at every offset of whatever pieces the conversion works in.
  QString in;
  std::string want;
  for (int k = 0; k < 20'000; ++k) {
    in += QString::fromUtf8("a\xF0\x9F\x98\x80\r\nc\n");
    want += "a?\r\nc\r\n";
  }
  EXPECT_EQ(cp1252::FromClipboard(in), want);
  EXPECT_EQ(cp1252::FromClipboard(QString::fromUtf8(cp1252::ToClipboard(want))), want);
  // Without the clipboard's line breaks, every unit is one byte as it is.
  std::string plain;
  for (int k = 0; k < 20'000; ++k) plain += "a?\r\nc\n";
  EXPECT_EQ(cp1252::FromUnicode(in), plain);
  in.replace(u'\r', u'x');
  want.clear();
  for (int k = 0; k < 20'000; ++k) want += "a?x\r\nc\r\n";
  EXPECT_EQ(cp1252::FromClipboard(in), want);
}

TEST(Cp1252Test, TheClipboardTextIsTheSameWhereverBreaksAndHighBytesFall) {
  // Runs of plain letters of every length between CR LF, lone CR, lone LF
  // and bytes beyond ASCII, checked against Qt's own conversion.
  const std::string_view pieces[] = {"\r\n", "\r", "\n", "\x80", "\xE9\r\n", "\xFF"};
  std::string text;
  for (int k = 0; k < 3000; ++k) text += std::string(k % 19, 'a') + std::string(pieces[k % 6]);
  const auto reference = [](const std::string& t) {
    return cp1252::ToUnicode(t).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8();
  };
  EXPECT_EQ(cp1252::ToClipboard(text), reference(text));
  for (size_t n = 0; n < 200; ++n)
    ASSERT_EQ(cp1252::ToClipboard(text.substr(n, 23)), reference(text.substr(n, 23))) << n;
}

// The text of a unit at a time, as plainly as it can be said: what the fast
// ways must agree with.
std::string OneByOne(const QString& text, bool crlf) {
  std::string out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (crlf && u == u'\n' && (out.empty() || out.back() != '\r')) out += '\r';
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
// the narrowing treats apart: CR, LF, the Windows block, Latin-1, the C1
// controls, characters Windows-1252 lacks, surrogates paired and alone.
QString RandomUnits(std::mt19937& rng, size_t length) {
  const char16_t odd[] = {u'\r',  u'\n',  0x20AC, 0x2122, 0x0178, 0x017E, 0x0081,
                          0x008D, 0x0090, 0x0080, 0x009F, 0x00A0, 0x00E9, 0x00FF,
                          0x0100, 0x4E2D, 0xFFFD, 0xD83D, 0xDE00, 0x007F};
  QString text;
  while (static_cast<size_t>(text.size()) < length) {
    for (size_t run = rng() % 40; run > 0; --run) text += QChar(char16_t(' ' + rng() % 95));
    if (rng() % 5 == 0)
      text += QString::fromUtf8("\xF0\x9F\x98\x80");  // a pair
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
    for (const bool crlf : {false, true}) {
      const std::string want = OneByOne(part, crlf);
      for (const scan::Way way : {scan::Way::Portable, scan::Way::Sse2})
        ASSERT_EQ(crlf ? cp1252::FromClipboard(part, way) : cp1252::FromUnicode(part, way), want)
            << round << (way == scan::Way::Sse2 ? " sse2" : " portable");
    }
    const std::string bytes = OneByOne(part, true);
    ASSERT_EQ(cp1252::ToClipboard(bytes, scan::Way::Sse2),
              cp1252::ToClipboard(bytes, scan::Way::Portable))
        << round;
  }
}

TEST(Cp1252Test, ALargeTextNarrowsTheSameAcrossTheBlocksItIsDoneIn) {
  // Long enough for many of the blocks it is done in (16,384 units), pairs
  // just before, across and after each block's end, and a text of nothing
  // but LFs, which needs twice its length.
  std::mt19937 rng(7);
  QString text = RandomUnits(rng, 200'000);
  for (qsizetype end = 16384; end + 2 < text.size(); end += 16384)
    for (const qsizetype at : {end - 2, end, end + 2}) {
      text[at - 1] = QChar(char16_t(0xD83D));
      text[at] = QChar(char16_t(0xDE00));
    }
  const QString lfs(70'000, u'\n');
  for (const QString& t : {text, lfs})
    for (const scan::Way way : {scan::Way::Portable, scan::Way::Sse2}) {
      EXPECT_EQ(cp1252::FromClipboard(t, way), OneByOne(t, true));
      EXPECT_EQ(cp1252::FromUnicode(t, way), OneByOne(t, false));
    }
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
    const std::string want = cp1252::FromClipboard(QString::fromUtf8(utf8));
    for (const scan::Way way : {scan::Way::Portable, scan::Way::Sse2})
      ASSERT_EQ(cp1252::FromOwnCopy(std::string_view(utf8.constData(), utf8.size()), way), want)
          << round;
  }
}

using ClipboardTest = QtEditorTest;

TEST_F(ClipboardTest, LinesGoOutWithLfAndComeBackWithCrLf) {
  QtHost& host = window->Host();
  host.SetClipboardText("one\r\ntwo\r\n\r\nthree\rfour");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "one\ntwo\n\nthree\rfour");
  EXPECT_EQ(host.ClipboardText().text, "one\r\ntwo\r\n\r\nthree\rfour");
}

TEST_F(ClipboardTest, TextFromOtherProgramsIsConverted) {
  QtHost& host = window->Host();
  QGuiApplication::clipboard()->setText(QString::fromUtf8("\nCafé\r\nжar\n"));
  EXPECT_EQ(host.ClipboardText().text, "\r\nCaf\xE9\r\n?ar\r\n");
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
