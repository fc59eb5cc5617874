// Qt key events to the virtual-key codes and character codes the handlers take.
#include "platform/qt/key_translation.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace {

struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers mods;
  QString text;  // what Qt's text() says for the key
  int32_t vk;
  int16_t character;
};

const Qt::KeyboardModifiers kNone = Qt::NoModifier, kShift = Qt::ShiftModifier,
                            kCtrl = Qt::ControlModifier, kAlt = Qt::AltModifier,
                            kPad = Qt::KeypadModifier;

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
    {"Latin1Letter", Qt::Key_Eacute, kNone, QString::fromUtf8("é"), 0, 0xE9},
    {"EuroSign", Qt::Key_E, Qt::GroupSwitchModifier, QString::fromUtf8("€"), 69, 0x80},
    {"OutsideTheCharacterSet", Qt::Key_unknown, kNone, QString::fromUtf8("ж"), 0, '?'},
    {"OutsideTheBmp", Qt::Key_unknown, kNone, QString::fromUtf8("😀"), 0, '?'},
    {"NoText", Qt::Key_unknown, kNone, "", 0, -1},
};

class KeyTranslationTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslationTest, GivesTheVirtualKeyAndTheCharacter) {
  const KeyCase& c = GetParam();
  const QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
  EXPECT_EQ(qtkeys::VirtualKey(e), c.vk);
  EXPECT_EQ(qtkeys::CharacterCode(e), c.character);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTranslationTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
