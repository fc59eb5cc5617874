#pragma once
// How Qt's key events become the codes the editor's handlers take.
#include <cstdint>
#include <vector>

class QKeyEvent;
class QString;

namespace qtkeys {

// Virtual-key code of the key (Left 37, Delete 46, 'A' 65 ...): by the key's
// place on the keyboard where the event tells it, else by its Qt key; 223 for
// another key that types or is a dead key; 0 when it has none.
int32_t VirtualKey(const QKeyEvent& e);
// Character code the key types (Enter 13, Ctrl+A 1, Ctrl+Space 32, Windows-1252
// for text); -1 when it types none (navigation keys, Delete, Alt+key).
int16_t CharacterCode(const QKeyEvent& e);
// Character codes of text an input method composed (a dead key and a letter
// give one): Windows-1252, "?" for what it cannot hold, control characters left out.
std::vector<int16_t> TextCodes(const QString& text);

}  // namespace qtkeys
