// The built-in character filters, the texts through a filter and two small text functions.
#include <Core/Core.h>

namespace Qel {

// Judges one character at a time, giving back the character to store or 0 to reject it, and passes
// NUL-terminated texts through such functions. The 8-bit and 16-bit text functions share one loop,
// where the stop argument decides whether a rejected character is skipped or ends the result.
static bool IsAsciiDigit(int c) { return c >= '0' && c <= '9'; }
static bool IsAsciiAlpha(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
static bool IsWhitespace(int c) { return (c >= 9 && c <= 13) || c == ' '; }

int CharFilterAscii256(int c)      { return c >= 32 && c <= 255 ? c : 0; }
int CharFilterAscii128(int c)      { return c >= 32 && c <= 127 ? c : 0; }
int CharFilterUnicode(int c)       { return c >= 32 && c <= 65535 ? c : 0; }
int CharFilterDigit(int c)         { return IsAsciiDigit(c) ? c : 0; }
int CharFilterInt(int c)           { return IsAsciiDigit(c) || c == '+' || c == '-' ? c : 0; }
int CharFilterWhitespace(int c)    { return IsWhitespace(c) ? c : 0; }
int CharFilterNotWhitespace(int c) { return IsWhitespace(c) ? 0 : c; }
int CharFilterAlpha(int c)         { return IsAsciiAlpha(c) ? c : 0; }
int CharFilterToUpper(int c)       { return ToUpperChar(c); }
int CharFilterToLower(int c)       { return ToLowerChar(c); }
// Clearing bit 0x20 turns 'a' (97) into 'A' (65); the letter test must come first, since the same
// step would turn '{' into '['.
int CharFilterAlphaToUpper(int c)  { return IsAsciiAlpha(c) ? c & ~0x20 : 0; }
int CharFilterAlphaToLower(int c)  { return IsAsciiAlpha(c) ? c | 0x20 : 0; }
int CharFilterToUpperAscii(int c) {
	int a = ToAscii(c, CHARSET_DEFAULT);
	return a >= 'a' && a <= 'z' ? a - 32 : a;
}

int CharFilterCrLf(int c)          { return c == '\n' || c == '\r' ? c : 0; }
int CharFilterNoCrLf(int c)        { return c == '\n' || c == '\r' ? 0 : c; }

int CharFilterDouble(int c) {
	if(IsAsciiDigit(c) || c == '+' || c == '-')
		return c;
	if(c == '.' || c == ',')
		return '.';
	if(c == 'e' || c == 'E')
		return 'E';
	return 0;
}

// Drops punctuation and letter case so that different spellings meet: "ISO_8859-2" and "iso
// 8859-2" both give "iso88592".
int CharsetNameFilter(int c) {
	if(IsAsciiDigit(c))
		return c;
	return IsAsciiAlpha(c) ? c | 0x20 : 0;
}

template <class Str, class Buffer, class Unit>
static Str Filter(const Unit *s, CharFilter filter, bool stop) {
	Buffer r;
	for(; *s; s++) {
		// The unsigned type keeps byte 0xE9 at 233; from a signed char it would arrive as -23 and
		// fail range tests such as c >= 32.
		int c = filter((std::make_unsigned_t<Unit>)*s);
		if(c)
			r.Cat(c);
		else if(stop)
			break;
	}
	return Str(r);
}

String FilterText(const char *s, CharFilter filter) {
	return Filter<String, StringBuffer>(s, filter, false);
}

String FilterWhile(const char *s, CharFilter filter) {
	return Filter<String, StringBuffer>(s, filter, true);
}

WString FilterText(const wchar *s, CharFilter filter) {
	return Filter<WString, WStringBuffer>(s, filter, false);
}

WString FilterWhile(const wchar *s, CharFilter filter) {
	return Filter<WString, WStringBuffer>(s, filter, true);
}

int WideLength(const wchar *s) {
	const wchar *e = s;
	while(*e)
		e++;
	return int(e - s);
}

int HexDigitValue(int c) {
	if(IsAsciiDigit(c))
		return c - '0';
	// Letters past F count too: 'G' becomes 103 - 97 + 10 = 16, so a caller reading hexadecimal
	// must itself refuse values above 15.
	if(IsAsciiAlpha(c))
		return (c | 0x20) - 'a' + 10;
	return -1;
}

} // namespace Qel
