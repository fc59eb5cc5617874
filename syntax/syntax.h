#pragma once
// Colouring a line into runs and tidying its operator spacing.
#include <cstdint>
#include <string_view>

// -1 when S is exactly one of the word separators: space , . ( ) @ # ;
int16_t IsTechSymb(std::string_view S);
// Rebuilds the coloured runs of line Y and recases its keywords.
void FormateLine(int32_t Y);
// Normalises the spacing around operators and separators of line Y.
void LevelLine(int32_t Y);
