#pragma once
// Colouring a line into runs and tidying its operator spacing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// -1 when S is exactly one of the word separators: space tab , . ( ) @ # ;
int16_t IsTechSymb(std::string_view S);
// Where the comment of line text s begins: an apostrophe, or "rem" in any
// case before a space or a tab, outside a closed string literal; s.size()
// when it has none.
size_t CommentStart(std::string_view s);
// Rebuilds the coloured runs of line Y and recases its keywords; the insides
// of string literals, closed or still open, are left as written.
void FormateLine(int32_t Y);
// Normalises the spacing around operators and separators of line Y, up to
// where its comment begins.
void LevelLine(int32_t Y);

// Told of each line whose text the two functions above changed, with the text
// it had before; the undo history keeps it with the step that caused it.
extern std::function<void(int32_t Y, const std::string& before)> OnTidied;
