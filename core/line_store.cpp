#include "core/line_store.h"

namespace modSTR {

std::vector<LineRec> Lines;

namespace {
bool Valid(int32_t Y) {
  return Y >= 0 && Y < static_cast<int32_t>(Lines.size());
}
}  // namespace

int32_t LineCount() {
  return static_cast<int32_t>(Lines.size());
}

int32_t PartCount(int32_t Y) {
  return Valid(Y) ? static_cast<int32_t>(Lines[Y].PartColors.size()) : 0;
}

void ClearParts(int32_t Y) {
  if (!Valid(Y)) return;
  // Swap with empties so the storage is released, not just emptied.
  std::vector<std::string>().swap(Lines[Y].Parts);
  std::vector<std::string>().swap(Lines[Y].PartColors);
}

void AddPart(int32_t Y, std::string Part, uint32_t Color) {
  if (!Valid(Y)) return;
  LineRec& l = Lines[Y];
  l.PartColors.push_back(std::to_string(Color));
  l.Parts.push_back(std::move(Part));
}

void InsertLine(int32_t Y) {
  if (Y < 0) return;
  const int32_t u = LineCount() - 1;
  if (Y > u) {
    Lines.emplace_back();
    return;
  }
  // Records move down whole, so marks and runs travel with their line; the
  // new line keeps a copy of the runs that stood there, flagged stale.
  LineRec fresh = Lines[Y];
  fresh.Parsed = 0;
  fresh.Text.clear();
  fresh.Mark = 0;
  Lines.insert(Lines.begin() + Y, std::move(fresh));
}

void DeleteLine(int32_t Y) {
  const int32_t u = LineCount() - 1;
  if (!Valid(Y) || u == 0) return;
  Lines.erase(Lines.begin() + Y);
}

}  // namespace modSTR
