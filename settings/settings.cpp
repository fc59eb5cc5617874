/*
 * Fills the global display settings with fixed values and builds the keyword list with its index
 * by first character. LoadSettings runs three loaders that do not depend on each other. Each
 * overwrites what it sets, so a repeated call gives the same state.
 */
#include "settings/settings.h"

namespace modSettings {

int16_t StripeLines, ShowCurLine, FrameCurLine, ColorCurLine, ColorNumbers, ShowIndentGuides;
int16_t BlinkInterval;
int16_t TabSize;
std::string IndentText;

uint32_t clrText, clrSelection, clrBack, clrStripe, clrCurLine, clrCurFrame, clrGuide, clrGutter,
    clrGutterLine, clrGutterCur, clrString, clrKeyword, clrNumber, clrComment, clrFound;

std::vector<std::string> Keywords;
std::vector<uint8_t> KeywordsByFirst[256];

void LoadSettings() {
  LoadKeywords();
  LoadColors();
  LoadOptions();
}

void LoadKeywords() {
  // Order matters: the colourer takes the first keyword that fits and the
  // completion list shows them in this order.
  const std::string text =
      "as if do to or me end not mod mid and for xor sub dim mid$ app else exit long call then "
      "loop base goto stop next true print false erase lcase ucase alias byval byref input redim "
      "while error space lbound option double ucase$ ubound single string elseif lcase$ public "
      "string$ integer declare compare private explicit preserve function const";
  Keywords.clear();
  std::string::size_type start = 0;
  while (true) {
    const auto sp = text.find(' ', start);
    // For the last word sp is npos and substr takes the rest. Exactly one space must part two
    // words: a second would make an empty keyword.
    Keywords.push_back(text.substr(start, sp == std::string::npos ? sp : sp - start));
    if (sp == std::string::npos) break;
    start = sp + 1;
  }
  for (auto& list : KeywordsByFirst) list.clear();
  // Positions are stored in a byte, so the list can hold at most 256 keywords. Under 'a' stand 0,
  // 10, 16 and 33: as, and, app, alias.
  for (size_t i = 0; i < Keywords.size(); ++i)
    KeywordsByFirst[static_cast<unsigned char>(Keywords[i][0])].push_back(static_cast<uint8_t>(i));
}

void LoadColors() {
  clrText = RGB(0, 0, 0);
  // Red is the lowest byte: 180 + 256 * 240 + 65536 * 255 = 16773300.
  clrSelection = RGB(180, 240, 255);
  clrBack = RGB(255, 255, 255);
  clrStripe = RGB(245, 245, 245);
  clrCurLine = RGB(230, 240, 230);
  clrCurFrame = RGB(210, 210, 210);
  clrGuide = RGB(220, 220, 220);
  clrGutter = RGB(200, 200, 200);
  clrGutterLine = RGB(128, 128, 128);
  clrGutterCur = RGB(192, 192, 192);
  clrString = RGB(192, 64, 32);
  clrKeyword = RGB(0, 0, 128);
  clrNumber = RGB(192, 0, 192);
  clrComment = RGB(0, 128, 0);
  clrFound = RGB(255, 255, 0);
}

void LoadOptions() {
  // On is -1, not 1: the colourer compares ColorNumbers with -1.
  StripeLines = ShowCurLine = FrameCurLine = ColorCurLine = ColorNumbers = ShowIndentGuides = -1;
  BlinkInterval = 500;
  TabSize = 4;
  IndentText = "    ";
}

}  // namespace modSettings
