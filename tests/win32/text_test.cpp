// The layer's text conversions at the edges of the Windows calls.
#include "platform/win32/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Win32Text, Cp1252RoundTripsThroughUtf16) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::wstring wide = wintext::FromCp1252(all);
  ASSERT_EQ(wide.size(), 256u);
  EXPECT_EQ(wide[0x80], L'\x20AC');  // the euro sign
  EXPECT_EQ(wide[0xE9], L'\xE9');
  EXPECT_EQ(wintext::ToCp1252(wide), all);
}

TEST(Win32Text, CharactersOutsideCp1252BecomeQuestionMarks) {
  // A Greek letter and a character beyond the BMP (one surrogate pair, one "?").
  EXPECT_EQ(wintext::ToCp1252(L"a\x3B1"
                              L"b\xD83D\xDE00"
                              L"c"),
            "a?b?c");
}

TEST(Win32Text, TypedSurrogatePairsAreOneCharacter) {
  wintext::TypedChars typed;
  EXPECT_EQ(typed.Code(L'a'), 'a');
  EXPECT_EQ(typed.Code(L'\x20AC'), 0x80);
  EXPECT_EQ(typed.Code(L'\x01'), 1);  // Ctrl+A stays a control code
  EXPECT_EQ(typed.Code(0xD83D), -1);
  EXPECT_EQ(typed.Code(0xDE00), '?');
  EXPECT_EQ(typed.Code(L'b'), 'b');
}

TEST(Win32Text, Utf8PathsRoundTrip) {
  const std::string path = "C:\\Users\\J\xC3\xA9r\xC3\xB4me\\\xE2\x82\xAC.bas";
  const std::wstring wide = wintext::FromUtf8(path);
  EXPECT_EQ(wide, L"C:\\Users\\J\xE9r\xF4me\\\x20AC.bas");
  EXPECT_EQ(wintext::ToUtf8(wide), path);
}

}  // namespace
