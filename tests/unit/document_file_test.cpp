// Bytes of a file to the editor's text and back.
#include "core/document_file.h"

#include <gtest/gtest.h>

#include "core/line_store.h"

using docfile::Encoding;

namespace {

// The lines of a text joined with brk, as the editor splits them.
LineStore Split(const std::string& text, std::string_view brk = "\r\n") {
  LineStore lines;
  // A text always has at least one line, so an empty text gives one empty line and n breaks give n
  // + 1 lines.
  lines.emplace_back();
  for (size_t i = 0; i < text.size(); ++i) {
    // Near the end compare sees fewer characters than brk has and so finds no match; a final lone
    // CR stays in the text.
    if (text.compare(i, brk.size(), brk) == 0) {
      lines.emplace_back();
      // The loop's own increment steps over the last character of the break.
      i += brk.size() - 1;
    } else {
      lines.back().Text.push_back(text[i]);
    }
  }
  return lines;
}

// Takes the length explicitly, because building a string from a plain literal would stop at the
// first NUL.
std::string Bytes(const char* s, size_t n) {
  return std::string(s, n);
}

TEST(DocumentFile, LoadThenSaveGivesBackEveryByte) {
  // The mixed cases rely on one break style being chosen per file, with the other kept as ordinary
  // characters: in "a\r\nb\nc\r\n" the second line is "b\nc". Bytes that are not valid UTF-8 must
  // come back too, so they may not be turned into "?".
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"UTF-8, LF, final break", "Print \"caf\xC3\xA9\"\nEnd\n"},
      {"UTF-8, LF, no final break", "Print \"caf\xC3\xA9\"\nEnd"},
      {"UTF-8, CR LF, final break", "Print \"caf\xC3\xA9 \xE2\x82\xAC\"\r\nEnd\r\n"},
      {"UTF-8, CR LF, no final break", "Print \"caf\xC3\xA9\"\r\nEnd"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFPrint 1\r\n"},
      {"Windows-1252, LF", "Print \"caf\xE9\"\nEnd\n"},
      {"Windows-1252, CR LF, no final break", "Print \"caf\xE9 \x80\"\r\nEnd"},
      {"Windows-1252 with the undefined codes", "\x81\x8D\x8F\x90\x9D\n"},
      {"empty", ""},
      {"only LF", "\n\n\n"},
      {"only CR LF", "\r\n\r\n"},
      {"one LF", "\n"},
      {"NUL bytes", Bytes("a\0b\nc\0\n\0", 8)},
      {"a lone LF in a CR LF file", "a\r\nb\nc\r\n"},
      {"a CR LF in an LF file", "a\nb\r\nc\r"},
      {"lone CRs", "a\rb\r"},
      {"cut-off UTF-8", "ok \xC3"},
      {"overlong UTF-8", "\xC0\xAF\n"},
      {"a UTF-16 surrogate", "\xED\xA0\x80\n"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80\n"},
      {"a byte-order mark in a Windows-1252 file", "\xEF\xBB\xBF\xE9\n"},
  };
  for (const auto& [name, bytes] : cases) {
    const docfile::Decoded d = docfile::Decode(bytes);
    EXPECT_EQ(d.replaced, 0) << name;
    // Splits at the break Decode found, not at Split's default; with CR LF, an LF file would stay
    // one line.
    EXPECT_EQ(docfile::Encode(Split(d.text, scan::BreakText(d.LineBreak())), d.format), bytes)
        << name;
  }
}

TEST(DocumentFile, DecodesTextAndRemembersHowItWasWritten) {
  // The text holds one byte per character, so the euro's three UTF-8 bytes become \x80. A final
  // break is taken out of the text and kept as finalBreak, but only if it is the file's own kind:
  // "a\r\nb\n" keeps its LF in the text, while "a\nb\r\n" loses the LF and keeps the CR.
  struct Case {
    std::string bytes, text;
    Encoding encoding;
    bool bom, crlf, finalBreak;
    // Counts characters, not bytes: a two-byte letter and a four-byte emoji make 2, and a "?" that
    // was in the file is not counted. "\xC2\x80" is valid UTF-8 but still counts, since \x80 in
    // the text already means the euro.
    int64_t replaced;
  };
  const std::vector<Case> cases = {
      {"a\nb", "a\nb", Encoding::Utf8, false, false, false, 0},
      {"a\r\nb\r\n", "a\r\nb", Encoding::Utf8, false, true, true, 0},
      {"a\r\nb\n", "a\r\nb\n", Encoding::Utf8, false, true, false, 0},
      {"a\nb\r\n", "a\nb\r", Encoding::Utf8, false, false, true, 0},
      {"no break", "no break", Encoding::Utf8, false, false, false, 0},
      {"", "", Encoding::Utf8, false, false, false, 0},
      {"\n", "", Encoding::Utf8, false, false, true, 0},
      {"\n\n", "\n", Encoding::Utf8, false, false, true, 0},
      {"caf\xC3\xA9", "caf\xE9", Encoding::Utf8, false, false, false, 0},
      {"caf\xE9", "caf\xE9", Encoding::Cp1252, false, false, false, 0},
      {"\xE2\x82\xAC \xC5\xB8", "\x80 \x9F", Encoding::Utf8, false, false, false, 0},
      {"\xD0\xB6\xF0\x9F\x98\x80x?\n", "??x?", Encoding::Utf8, false, false, true, 2},
      {"\xEF\xBB\xBFx\r\n", "x", Encoding::Utf8, true, true, true, 0},
      {"\xEF\xBB\xBF", "", Encoding::Utf8, true, false, false, 0},
      {"\xEF\xBB\xBF\xE9", "\xEF\xBB\xBF\xE9", Encoding::Cp1252, false, false, false, 0},
      {"\xC2\x80", "?", Encoding::Utf8, false, false, false, 1},
  };
  for (const Case& c : cases) {
    const docfile::Decoded d = docfile::Decode(c.bytes);
    EXPECT_EQ(d.text, c.text) << c.bytes;
    EXPECT_EQ(d.format.encoding, c.encoding) << c.bytes;
    EXPECT_EQ(d.format.bom, c.bom) << c.bytes;
    EXPECT_EQ(d.format.crlf, c.crlf) << c.bytes;
    EXPECT_EQ(d.format.finalBreak, c.finalBreak) << c.bytes;
    EXPECT_EQ(d.replaced, c.replaced) << c.bytes;
  }
}

TEST(DocumentFile, WritesEachLineInTheFormatsEncoding) {
  // The lines hold no breaks, so the same store can be written with LF and with CR LF below.
  const LineStore lines = Split("Print \"\x80\xE9\"\r\n\r\nEnd");
  const docfile::Format fresh;  // a new file
  EXPECT_EQ(docfile::Encode(lines, fresh), "Print \"\xE2\x82\xAC\xC3\xA9\"\n\nEnd\n");
  // The values are encoding, byte-order mark, CR LF and final break, in that order.
  const docfile::Format windows{Encoding::Cp1252, false, true, false};
  EXPECT_EQ(docfile::Encode(lines, windows), "Print \"\x80\xE9\"\r\n\r\nEnd");
  const docfile::Format bom{Encoding::Utf8, true, false, false};
  // One empty line without a final break writes no text at all, so only the mark remains; the
  // new-file format adds its break and gives "\n".
  EXPECT_EQ(docfile::Encode(Split(""), bom), "\xEF\xBB\xBF");
  EXPECT_EQ(docfile::Encode(Split(""), fresh), "\n");
  // Characters read as "?" are written as "?".
  const docfile::Decoded lossy = docfile::Decode("\xD0\xB6\n");
  // The replacement is permanent: saving does not bring the original letter back.
  EXPECT_EQ(docfile::Encode(Split(lossy.text, "\n"), lossy.format), "?\n");
}

TEST(DocumentFile, EveryCharacterOfTheSetSurvivesUtf8) {
  // Holds 254 characters. CR and LF are left out because they could be taken for line breaks.
  std::string all;
  for (int c = 0; c < 256; ++c)
    if (c != '\r' && c != '\n') all.push_back(static_cast<char>(c));
  const LineStore lines = Split(all);
  const std::string bytes = docfile::Encode(lines, docfile::Format{});
  const docfile::Decoded d = docfile::Decode(bytes);
  EXPECT_EQ(d.format.encoding, Encoding::Utf8);
  EXPECT_EQ(d.replaced, 0);
  // Encode added a final break and Decode took it off again, so the text compares equal without
  // it.
  EXPECT_EQ(d.text, all);
}

TEST(DocumentFile, NamesForTheCaption) {
  EXPECT_EQ(docfile::BaseName("/home/me/prog.bas"), "prog.bas");
  EXPECT_EQ(docfile::BaseName("prog.bas"), "prog.bas");
  // Backslashes separate directories here as well as slashes.
  EXPECT_EQ(docfile::BaseName("C:\\basic\\prog.bas"), "prog.bas");
  EXPECT_EQ(docfile::FromUtf8("caf\xC3\xA9 \xE2\x82\xAC \xD0\xB6"), "caf\xE9 \x80 ?");
  // A bad byte costs just one "?"; unlike Decode, this does not switch the whole text to
  // Windows-1252.
  EXPECT_EQ(docfile::FromUtf8("bad\xFF."), "bad?.");
}

TEST(DocumentFile, RefusesWhatDoesNotFitIn32Bits) {
  EXPECT_EQ(docfile::SizeError(0), "");
  // The largest signed 32-bit value still fits, and an empty string means no error; one byte more
  // is refused.
  EXPECT_EQ(docfile::SizeError(0x7FFFFFFF), "");
  const std::string error = docfile::SizeError(0x80000000);
  EXPECT_NE(error.find("2147483648 bytes"), std::string::npos) << error;
}

TEST(DocumentFile, MessagesNameThePathAndTheReason) {
  const std::string open = docfile::OpenFailed("/x/p.bas", "Is a directory");
  EXPECT_NE(open.find("/x/p.bas"), std::string::npos);
  EXPECT_NE(open.find("Is a directory"), std::string::npos);
  const std::string save = docfile::SaveFailed("/x/p.bas", "File too large");
  EXPECT_NE(save.find("/x/p.bas"), std::string::npos);
  EXPECT_NE(save.find("File too large"), std::string::npos);
  // The count is named with the noun in its number: "1 character", never "1 characters".
  for (const auto& [n, counted] : {std::pair<int64_t, std::string>{1, " 1 character "},
                                   {3, " 3 characters "},
                                   {12, " 12 characters "}}) {
    // The spaces around the count make the match exact. A count such as 11 cannot be added to this
    // list, because "11 characters" contains the "1 characters" that is ruled out below.
    for (const std::string& text :
         {docfile::OpenedLossy("/x/p.bas", n), docfile::SaveLossy("/x/p.bas", n)}) {
      EXPECT_NE(text.find(counted), std::string::npos) << text;
      EXPECT_EQ(text.find("1 characters"), std::string::npos) << text;
    }
  }
  // This message names the file without its directory, unlike the open and save errors, which give
  // the full path.
  EXPECT_NE(docfile::UnsavedChanges("/x/p.bas").find("p.bas"), std::string::npos);
  EXPECT_EQ(docfile::UnsavedChanges("/x/p.bas").find("/x/"), std::string::npos);
}

}  // namespace
