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
// The clipboard's text goes out as UTF-8 with LF between lines, half the
// size of UTF-16 for source code: CR LF is LF, a lone CR stays.
QByteArray ToClipboard(std::string_view text, scan::Way way = scan::kBest);
// Each character of UTF-8 as its byte, "?" where Windows-1252 has none or
// the bytes are not UTF-8: what ToClipboard made, read from the bytes
// rather than through the UTF-16 Qt would decode them to.
std::string FromUtf8(std::string_view utf8, scan::Way way = scan::kBest);

}  // namespace cp1252
