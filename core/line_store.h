#pragma once
// The document: one record per line, held in memory only.
#include <cstdint>
#include <string>
#include <vector>

struct LineRec {
  std::string Text;                     // the line, without line break
  std::vector<std::string> Parts;       // coloured runs, from the start of the line
  std::vector<std::string> PartColors;  // colour of each run as decimal text
  int16_t Parsed = 0;                   // -1: runs built from the current Text
  int16_t Mark = 0;                     // 1: the line is marked
};

namespace modSTR {

extern std::vector<LineRec> Lines;

int32_t LineCount();
int32_t PartCount(int32_t Y);
void ClearParts(int32_t Y);
void AddPart(int32_t Y, std::string Part, uint32_t Color);
void InsertLine(int32_t Y);
void DeleteLine(int32_t Y);

}  // namespace modSTR
