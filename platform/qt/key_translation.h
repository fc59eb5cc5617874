#pragma once
// How Qt's key events become the codes the editor's handlers take.
#include <cstdint>

class QKeyEvent;

namespace qtkeys {

// Virtual-key code of the key (Left 37, Delete 46, 'A' 65 ...); 0 when it has none.
int32_t VirtualKey(const QKeyEvent& e);
// Character code the key types (Enter 13, Ctrl+A 1, Ctrl+Space 32, Windows-1252
// for text); -1 when it types none (navigation keys, Delete, Alt+key).
int16_t CharacterCode(const QKeyEvent& e);

}  // namespace qtkeys
