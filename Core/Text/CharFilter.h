// Character filters: functions from one character to one character, 0 rejecting it; the
// texts that go through them; the length of a 16-bit text and the value of a digit.
#pragma once

namespace Qel {

// c is a byte value 1-255 for 8-bit text, a 16-bit unit for 16-bit text, a code point in edits.
typedef int (*CharFilter)(int c);

int CharFilterAscii256(int c);
int CharFilterAscii128(int c);
int CharFilterUnicode(int c);
int CharFilterDigit(int c);
int CharFilterInt(int c);
int CharFilterDouble(int c);
int CharFilterWhitespace(int c);
int CharFilterNotWhitespace(int c);
int CharFilterAlpha(int c);
int CharFilterToUpper(int c);
int CharFilterToLower(int c);
int CharFilterAlphaToUpper(int c);
int CharFilterAlphaToLower(int c);
// The ASCII approximation in upper case: c is a code point when the default set is UTF-8,
// else a byte of the default set.
int CharFilterToUpperAscii(int c);
int CharFilterCrLf(int c);
int CharFilterNoCrLf(int c);
int CharsetNameFilter(int c);

// Each byte (1-255) through the filter; rejected bytes are left out (FilterWhile stops at the
// first one); a kept result is stored as its low 8 bits.
String FilterText(const char *s, CharFilter filter);
String FilterWhile(const char *s, CharFilter filter);
// The same for each 16-bit unit, a kept result stored as its low 16 bits.
WString FilterText(const wchar *s, CharFilter filter);
WString FilterWhile(const wchar *s, CharFilter filter);

int WideLength(const wchar *s);
// 0-9 for the digits, 10-35 for A-Z and a-z, -1 otherwise.
int HexDigitValue(int c);

} // namespace Qel
