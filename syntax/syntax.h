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
// of string literals, closed or still open, are left as written. A line kept
// as read from its file (LineText::AsRead) is coloured but not recased.
void FormateLine(int32_t Y);
// Normalises the spacing around operators and separators of line Y, up to
// where its comment begins, unless it is kept as read.
void LevelLine(int32_t Y);

// The texts the two tidy a line into: s with its keywords recased, and s
// with its spacing normalised.
std::string RecasedText(std::string_view s);
std::string LevelledText(std::string_view s);
// True when s ends in a comment that carries on over the whole next line.
bool CarriesComment(std::string_view s);
// s as colouring, leaving the line and colouring it again leave it; a line
// that continues a comment from the line above is only spaced, as colouring
// that line gives it the comment's colour instead of recasing it.
std::string TidiedText(std::string_view s, bool inComment);
// Puts tidied in place of line Y's text, when it differs, and tells OnTidied.
void PutTidied(int32_t Y, std::string_view tidied);

// Told of each line whose text the two functions above changed, with the text
// it had before; the undo history keeps it with the step that caused it.
extern std::function<void(int32_t Y, const std::string& before)> OnTidied;
