#include "platform/qt/key_translation.h"

#include <QKeyEvent>
#include <iterator>

#include "platform/qt/cp1252.h"

namespace qtkeys {
namespace {

// A Qt key and the code it stands for.
struct KeyCode {
  int key;
  int32_t vk;
};

// The keypad's own codes; its navigation keys are the ordinary ones.
constexpr KeyCode kKeypad[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    // Qt names the shifted symbol; Windows names the key it sits on (US layout).
    {Qt::Key_ParenRight, 48},
    {Qt::Key_Exclam, 49},
    {Qt::Key_At, 50},
    {Qt::Key_NumberSign, 51},
    {Qt::Key_Dollar, 52},
    {Qt::Key_Percent, 53},
    {Qt::Key_AsciiCircum, 54},
    {Qt::Key_Ampersand, 55},
    {Qt::Key_Asterisk, 56},
    {Qt::Key_ParenLeft, 57},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

// The typing block by position, as X11 and Wayland number the keys (Linux
// evdev code + 8), named for the key at that place on a US keyboard, so that
// a key keeps its code whatever the layout and the modifiers make it type.
constexpr int kFirstPosition = 10;
constexpr uint8_t kPositions[] = {
    '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 189, 187, 0, 0,    // 10-23
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 219, 221, 0, 0,    // 24-37
    'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 186, 222, 192, 0, 220,  // 38-51
    'Z', 'X', 'C', 'V', 'B', 'N', 'M', 188, 190, 191,                    // 52-61
};
// The extra key beside the left Shift of ISO keyboards ("<>" in Germany).
constexpr quint32 kIsoKey = 94;
constexpr int32_t kIsoVk = 226;
// A key that types something but sits nowhere known.
constexpr int32_t kOtherVk = 223;

constexpr KeyCode kControl[] = {
    {Qt::Key_BracketLeft, 27}, {Qt::Key_Backslash, 28},  {Qt::Key_BracketRight, 29},
    {Qt::Key_AsciiCircum, 30}, {Qt::Key_Underscore, 31},
};

// Control characters come only from the keys that have them.
int16_t TextCode(char32_t c) {
  if (c < 32 || c == 127) return -1;
  return static_cast<unsigned char>(cp1252::FromUnicode(c));
}

template <size_t N>
int32_t Find(const KeyCode (&table)[N], int key) {
  for (const KeyCode& k : table)
    if (k.key == key) return k.vk;
  return 0;
}

}  // namespace

int32_t VirtualKey(const QKeyEvent& e) {
  const quint32 scan = e.nativeScanCode();
  if (scan == kIsoKey) return kIsoVk;
  if (scan >= kFirstPosition && scan < kFirstPosition + std::size(kPositions))
    if (const int32_t vk = kPositions[scan - kFirstPosition]) return vk;
  const int key = e.key();
  if (e.modifiers() & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
    if (const int32_t vk = Find(kKeypad, key)) return vk;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 48 + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  if (const int32_t vk = Find(kKeys, key)) return vk;
  // Keys of other layouts (é, ä, €, dead accents) still need a code that is
  // held down until their release, or the hook ignores them.
  const bool dead = key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
  return dead || !e.text().isEmpty() ? kOtherVk : 0;
}

int16_t CharacterCode(const QKeyEvent& e) {
  const Qt::KeyboardModifiers mods = e.modifiers();
  const bool ctrl = mods & Qt::ControlModifier, alt = mods & Qt::AltModifier;
  // AltGr arrives as Ctrl+Alt on some desktops and as a group switch on others.
  const bool altGr = (mods & Qt::GroupSwitchModifier) || (ctrl && alt);
  const int key = e.key();
  // Delete and the navigation keys type nothing, whatever Qt's text says.
  const int32_t vk = VirtualKey(e);
  if ((vk >= 33 && vk <= 40) || vk == 45 || vk == 46) return -1;
  if (alt && !altGr) return -1;
  if (!altGr) {
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return 9;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return ctrl ? 10 : 13;
    if (key == Qt::Key_Backspace) return ctrl ? 127 : 8;
    if (key == Qt::Key_Escape) return 27;
    if (key == Qt::Key_Space) return 32;
    if (ctrl) {
      if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>(1 + key - Qt::Key_A);
      // The other control characters; Ctrl with a digit or another sign types nothing.
      const int32_t code = Find(kControl, key);
      return code ? static_cast<int16_t>(code) : int16_t(-1);
    }
  }
  const QString text = e.text();
  if (text.isEmpty()) return -1;
  return TextCode(text.toUcs4().front());
}

std::vector<int16_t> TextCodes(const QString& text) {
  std::vector<int16_t> codes;
  for (const char32_t c : text.toUcs4())
    if (const int16_t code = TextCode(c); code >= 0) codes.push_back(code);
  return codes;
}

}  // namespace qtkeys
