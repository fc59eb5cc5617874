#pragma once
// The editor's 8-bit characters are Windows-1252; Qt speaks Unicode. These
// convert at the edges: keyboard text, clipboard and glyphs.
#include <QByteArray>
#include <QList>
#include <QString>
#include <string>
#include <string_view>

#include "core/text_scan.h"

namespace cp1252 {

char32_t ToUnicode(unsigned char c);
QString ToUnicode(std::string_view text);
// "?" for a character that Windows-1252 cannot hold.
char FromUnicode(char32_t c);
std::string FromUnicode(const QString& text, scan::Way way = scan::kBest);
// The clipboard's text: other programs separate lines with LF, the editor
// with CR LF. Coming in, every lone LF gets its CR; going out, CR LF is LF,
// and the text is UTF-8, half the size of UTF-16 for source code.
std::string FromClipboard(const QString& text, scan::Way way = scan::kBest);
QByteArray ToClipboard(std::string_view text, scan::Way way = scan::kBest);
// The text of what ToClipboard made, as FromClipboard gives it from the text
// Qt decodes, but read from the bytes themselves.
std::string FromOwnCopy(std::string_view utf8, scan::Way way = scan::kBest);

}  // namespace cp1252
