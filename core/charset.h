#pragma once
// The 8-bit character set the editor works in (Windows-1252): its letter case
// and its place in Unicode.

char32_t Cp1252ToUnicode(unsigned char c);
// "?" for a character that Windows-1252 cannot hold.
char UnicodeToCp1252(char32_t c);

// Writes the UTF-8 of one character at out; the end of what it wrote. Every
// character of the set lies below U+10000, so it takes at most three bytes.
inline char* Cp1252ToUtf8(unsigned char c, char* out) {
  const char32_t u = Cp1252ToUnicode(c);
  if (u < 0x80) {
    *out++ = static_cast<char>(u);
  } else if (u < 0x800) {
    *out++ = static_cast<char>(0xC0 | u >> 6);
    *out++ = static_cast<char>(0x80 | (u & 0x3F));
  } else {
    *out++ = static_cast<char>(0xE0 | u >> 12);
    *out++ = static_cast<char>(0x80 | (u >> 6 & 0x3F));
    *out++ = static_cast<char>(0x80 | (u & 0x3F));
  }
  return out;
}

inline char LCaseChar(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
    return static_cast<char>(c + 32);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<char>(c + 16);
  if (c == 0x9F) return static_cast<char>(0xFF);
  return ch;
}

inline char UCaseChar(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
    return static_cast<char>(c - 32);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<char>(c - 16);
  if (c == 0xFF) return static_cast<char>(0x9F);
  return ch;
}
