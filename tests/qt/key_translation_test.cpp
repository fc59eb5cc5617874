// Qt key events to the virtual-key codes and character codes the handlers take.
#include "platform/qt/key_translation.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace {

// One table row: the event to build, then the two codes it must translate to. Leaving out scan
// gives 0, so such a row tests the naming of a key from its Qt key and text alone.
struct KeyCase {
  // Becomes the last part of the test's name, so each row needs its own, made of letters, digits
  // and underscores only.
  const char* name;
  int key;
  Qt::KeyboardModifiers mods;
  QString text;  // what Qt's text() says for the key
  // 0 when neither the key, the text nor the place gives a name, as in NoText.
  int32_t vk;
  // -1 when the key gives no character. Codes above 127 stay positive in 16 bits: 0xE9 is 233, not
  // a negative char that could be mistaken for -1.
  int16_t character;
  quint32 scan = 0;  // the key's place (X11 keycode); 0 where the platform gives none
};

const Qt::KeyboardModifiers kNone = Qt::NoModifier, kShift = Qt::ShiftModifier,
                            kCtrl = Qt::ControlModifier, kAlt = Qt::AltModifier,
                            kPad = Qt::KeypadModifier;

// The text alone does not settle the character. Delete carries "\x7f" yet gives -1, Backtab
// carries nothing yet gives 9, and Ctrl turns Enter from 13 into 10 and Backspace from 8 into 127.
// Ctrl with a letter gives its place in the alphabet: V is 86, and 86 - 64 = 22. Alt+A gives no
// character, but Ctrl+Alt with "[" does, because AltGr can arrive that way. Place changes the
// virtual key and not the character: "ж" is 223 without one and 186 at keycode 47, '?' both times.
// Keycode 300 names no known place, so "ä" falls back to 223.
const KeyCase kCases[] = {
    {"Left", Qt::Key_Left, kNone, "", 37, -1},
    {"Up", Qt::Key_Up, kNone, "", 38, -1},
    {"Right", Qt::Key_Right, kShift, "", 39, -1},
    {"Down", Qt::Key_Down, kNone, "", 40, -1},
    {"Delete", Qt::Key_Delete, kNone, "\x7f", 46, -1},
    {"Home", Qt::Key_Home, kNone, "", 36, -1},
    {"End", Qt::Key_End, kNone, "", 35, -1},
    {"PageUp", Qt::Key_PageUp, kNone, "", 33, -1},
    {"PageDown", Qt::Key_PageDown, kNone, "", 34, -1},
    {"Insert", Qt::Key_Insert, kNone, "", 45, -1},
    {"F1", Qt::Key_F1, kNone, "", 112, -1},
    {"F12", Qt::Key_F12, kNone, "", 123, -1},
    {"Shift", Qt::Key_Shift, kShift, "", 16, -1},
    {"Control", Qt::Key_Control, kCtrl, "", 17, -1},
    {"Alt", Qt::Key_Alt, kAlt, "", 18, -1},
    {"Tab", Qt::Key_Tab, kNone, "\t", 9, 9},
    {"ShiftTab", Qt::Key_Backtab, kShift, "", 9, 9},
    {"Enter", Qt::Key_Return, kNone, "\r", 13, 13},
    {"KeypadEnter", Qt::Key_Enter, kPad, "\r", 13, 13},
    {"CtrlEnter", Qt::Key_Return, kCtrl, "\r", 13, 10},
    {"Backspace", Qt::Key_Backspace, kNone, "\b", 8, 8},
    {"CtrlBackspace", Qt::Key_Backspace, kCtrl, "\b", 8, 127},
    {"Escape", Qt::Key_Escape, kNone, "\x1b", 27, 27},
    {"Space", Qt::Key_Space, kNone, " ", 32, 32},
    {"CtrlSpace", Qt::Key_Space, kCtrl, "", 32, 32},
    {"LetterA", Qt::Key_A, kNone, "a", 65, 'a'},
    {"ShiftZ", Qt::Key_Z, kShift, "Z", 90, 'Z'},
    {"CtrlA", Qt::Key_A, kCtrl, "\x01", 65, 1},
    {"CtrlC", Qt::Key_C, kCtrl, "\x03", 67, 3},
    {"CtrlShiftV", Qt::Key_V, kCtrl | kShift, "\x16", 86, 22},
    {"CtrlZ", Qt::Key_Z, kCtrl, "\x1a", 90, 26},
    {"CtrlDigit", Qt::Key_1, kCtrl, "1", 49, -1},
    {"AltA", Qt::Key_A, kAlt, "a", 65, -1},
    {"AltGrAt", Qt::Key_At, Qt::GroupSwitchModifier, "@", 50, '@'},
    {"AltGrAsCtrlAlt", Qt::Key_BracketLeft, kCtrl | kAlt, "[", 219, '['},
    {"Digit", Qt::Key_7, kNone, "7", 55, '7'},
    {"KeypadDigit", Qt::Key_7, kPad, "7", 103, '7'},
    {"KeypadPlus", Qt::Key_Plus, kPad, "+", 107, '+'},
    {"Quote", Qt::Key_QuoteDbl, kShift, "\"", 222, '"'},
    {"Semicolon", Qt::Key_Semicolon, kNone, ";", 186, ';'},
    {"ShiftedDigitSign", Qt::Key_Dollar, kShift, "$", 52, '$'},
    {"Latin1Letter", Qt::Key_Eacute, kNone, QString::fromUtf8("é"), 223, 0xE9},
    {"EuroSign", Qt::Key_E, Qt::GroupSwitchModifier, QString::fromUtf8("€"), 69, 0x80},
    {"OutsideTheCharacterSet", Qt::Key_unknown, kNone, QString::fromUtf8("ж"), 223, '?'},
    {"OutsideTheBmp", Qt::Key_unknown, kNone, QString::fromUtf8("😀"), 223, '?'},
    {"DeadKey", Qt::Key_Dead_Acute, kNone, "", 223, -1},
    {"NoText", Qt::Key_unknown, kNone, "", 0, -1},
    // With its place known a key is named for where it sits on a US keyboard.
    {"GermanUmlautA", Qt::Key_Adiaeresis, kNone, QString::fromUtf8("ä"), 222, 0xE4, 48},
    {"GermanSharpS", Qt::Key_ssharp, kNone, QString::fromUtf8("ß"), 189, 0xDF, 20},
    {"GermanDeadAcute", Qt::Key_Dead_Acute, kNone, "", 187, -1, 21},
    {"GermanDeadCircumflex", Qt::Key_Dead_Circumflex, kNone, "", 192, -1, 49},
    {"GermanZ", Qt::Key_Z, kNone, "z", 89, 'z', 29},
    {"GermanAltGrQ", Qt::Key_At, Qt::GroupSwitchModifier, "@", 81, '@', 24},
    {"GermanAltGrE", Qt::Key_unknown, Qt::GroupSwitchModifier, QString::fromUtf8("€"), 69, 0x80,
     26},
    {"FrenchDigitRow", Qt::Key_Ampersand, kNone, "&", 49, '&', 10},
    {"FrenchEacute", Qt::Key_Eacute, kNone, QString::fromUtf8("é"), 50, 0xE9, 11},
    {"RussianZhe", Qt::Key_unknown, kNone, QString::fromUtf8("ж"), 186, '?', 47},
    {"IsoExtraKey", Qt::Key_Less, kNone, "<", 226, '<', 94},
    // Outside the typing block the Qt key decides: keypad, arrows, modifiers.
    {"KeypadHomeByPlace", Qt::Key_Home, kPad, "", 36, -1, 79},
    {"KeypadDigitByPlace", Qt::Key_7, kPad, "7", 103, '7', 79},
    {"LeftByPlace", Qt::Key_Left, kNone, "", 37, -1, 113},
    {"ShiftByPlace", Qt::Key_Shift, kShift, "", 16, -1, 50},
    {"EnterByPlace", Qt::Key_Return, kNone, "\r", 13, 13, 36},
    {"UnknownPlace", Qt::Key_unknown, kNone, QString::fromUtf8("ä"), 223, 0xE4, 300},
};

class KeyTranslationTest : public ::testing::TestWithParam<KeyCase> {};

// Runs once for each row. Both translations read the same event, so a row also fixes how the two
// codes pair up: GermanZ must give 89, the US key at that place, together with the character 'z'.
TEST_P(KeyTranslationTest, GivesTheVirtualKeyAndTheCharacter) {
  const KeyCase& c = GetParam();
  // The two zeros are the native virtual key and native modifiers. Left empty, they make sure the
  // answers come from the key, modifiers, place and text in the row.
  const QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.scan, 0, 0, c.text);
  // EXPECT and not ASSERT, so a wrong virtual key does not hide the result for the character.
  EXPECT_EQ(qtkeys::VirtualKey(e), c.vk);
  EXPECT_EQ(qtkeys::CharacterCode(e), c.character);
}

// Names each test after its row instead of its index, so a failure points to the key and adding a
// row in the middle renames no other test.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTranslationTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
