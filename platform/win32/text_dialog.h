#pragma once
// A modal dialog asking for one line of text: a prompt, a box, OK and Cancel.
#include <string>

#include "platform/win32/win.h"

// Texts in UTF-8. False when cancelled, text then left as it was.
bool AskTextDialog(HWND owner, const std::string& caption, const std::string& prompt,
                   std::string& text);
