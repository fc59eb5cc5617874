#pragma once
// Display switches, sizes, colours and the keyword list: fixed at start-up.
#include <cstdint>
#include <string>
#include <vector>

namespace modSettings {

extern int16_t StripeLines, ShowCurLine, FrameCurLine, ColorCurLine, ColorNumbers, ShowIndentGuides;
extern int16_t BlinkInterval;
extern int16_t TabSize;
extern std::string IndentText;

extern uint32_t clrText, clrSelection, clrBack, clrStripe, clrCurLine, clrCurFrame, clrGuide,
    clrGutter, clrGutterLine, clrGutterCur, clrString, clrKeyword, clrNumber, clrComment, clrFound;

extern std::vector<std::string> Keywords;
// Indices into Keywords by first character, in keyword order: the colourer
// looks only at the keywords that can match.
extern std::vector<uint8_t> KeywordsByFirst[256];

void LoadSettings();
void LoadKeywords();
void LoadColors();
void LoadOptions();

}  // namespace modSettings

// A colour value as the editor stores it: red + 256 * green + 65536 * blue.
constexpr uint32_t RGB(uint32_t r, uint32_t g, uint32_t b) {
  return r + 256 * g + 65536 * b;
}
