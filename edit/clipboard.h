#pragma once
// The clipboard step shared by the copy and cut keys and menu items.
#include <string>

#include "platform/platform.h"

namespace edit {

// Replaces the clipboard's content with txt; an empty txt leaves the
// clipboard untouched and gives false.
bool CopyToClipboard(platform::Host& host, std::string txt);

}  // namespace edit
