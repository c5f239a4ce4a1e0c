// Conversions between UTF-8, UTF-16 and UTF-32. All of them are total: a byte that does not
// start a valid UTF-8 sequence travels as the code point U+EE00 + byte and is written back as it.
#pragma once

namespace Qel {

// U+EE80..U+EEFF carry the bytes 0x80..0xFF that are not valid UTF-8. Only these can come out of
// decoding, so only these are written back as single bytes; U+EE00..U+EE7F are ordinary
// characters (written as single bytes they would become ASCII, '/' or NUL among them).
inline bool  IsUtf8Escape(dword c)  { return c - 0xEE80 < 0x80; }
inline dword Utf8Escape(byte b)     { return 0xEE00 + b; }

// Bytes of the UTF-8 form of c: 0 above U+10FFFF (such values are dropped), 1 for an escape.
inline int Utf8CodePointLength(dword c) {
	return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? (IsUtf8Escape(c) ? 1 : 3) : c < 0x110000 ? 4 : 0;
}

// Writes the UTF-8 form of c at t and returns its byte count (Utf8CodePointLength(c)).
inline int PutUtf8CodePoint(char *t, dword c) {
	if(c < 0x80) {
		t[0] = (char)c;
		return 1;
	}
	if(c < 0x800) {
		t[0] = (char)(0xC0 | c >> 6);
		t[1] = (char)(0x80 | (c & 0x3F));
		return 2;
	}
	if(c < 0x10000) {
		if(IsUtf8Escape(c)) {
			t[0] = (char)c;
			return 1;
		}
		t[0] = (char)(0xE0 | c >> 12);
		t[1] = (char)(0x80 | ((c >> 6) & 0x3F));
		t[2] = (char)(0x80 | (c & 0x3F));
		return 3;
	}
	if(c < 0x110000) {
		t[0] = (char)(0xF0 | c >> 18);
		t[1] = (char)(0x80 | ((c >> 12) & 0x3F));
		t[2] = (char)(0x80 | ((c >> 6) & 0x3F));
		t[3] = (char)(0x80 | (c & 0x3F));
		return 4;
	}
	return 0;
}

// Decodes the sequence at s (s < end), moves s past it and returns the code point; a byte that
// does not start a valid sequence gives its escape and moves s by one.
dword ReadUtf8CodePoint(const char *&s, const char *end);

// True when the n bytes hold only valid sequences (true for n <= 0).
bool CheckUtf8(const char *s, int n);

// Lengths of the converted text; n counts the input in its own units, n <= 0 gives 0.
int Utf8LengthOfUtf32(const dword *s, int n);
int Utf8LengthOfUtf16(const wchar *s, int n);
int Utf16LengthOfUtf32(const dword *s, int n);
int Utf16LengthOfUtf8(const char *s, int n);
int Utf32LengthOfUtf8(const char *s, int n);
int Utf32LengthOfUtf16(const wchar *s, int n);

// Into a buffer sized with the matching length function; each returns the units it wrote.
int Utf32ToUtf8Buffer(const dword *s, int n, char *t);
int Utf16ToUtf8Buffer(const wchar *s, int n, char *t);
int Utf32ToUtf16Buffer(const dword *s, int n, wchar *t);
int Utf8ToUtf16Buffer(const char *s, int n, wchar *t);
int Utf8ToUtf32Buffer(const char *s, int n, dword *t);
int Utf16ToUtf32Buffer(const wchar *s, int n, dword *t);

// The same over int arrays (a negative value is above U+10FFFF and dropped).
inline int Utf8LengthOfUtf32(const int *s, int n)        { return Utf8LengthOfUtf32((const dword *)s, n); }
inline int Utf16LengthOfUtf32(const int *s, int n)       { return Utf16LengthOfUtf32((const dword *)s, n); }
inline int Utf32ToUtf8Buffer(const int *s, int n, char *t)  { return Utf32ToUtf8Buffer((const dword *)s, n, t); }
inline int Utf32ToUtf16Buffer(const int *s, int n, wchar *t) { return Utf32ToUtf16Buffer((const dword *)s, n, t); }
inline int Utf8ToUtf32Buffer(const char *s, int n, int *t)   { return Utf8ToUtf32Buffer(s, n, (dword *)t); }
inline int Utf16ToUtf32Buffer(const wchar *s, int n, int *t) { return Utf16ToUtf32Buffer(s, n, (dword *)t); }

// Whole texts. UTF-32 is taken from dword or int arrays and given as a Vector<int>.
String      Utf32ToUtf8(const dword *s, int n);
inline String Utf32ToUtf8(const int *s, int n)          { return Utf32ToUtf8((const dword *)s, n); }
inline String Utf32ToUtf8(const Vector<int>& s)         { return Utf32ToUtf8(s.begin(), s.GetCount()); }
String      Utf16ToUtf8(const wchar *s, int n);
inline String Utf16ToUtf8(const WString& s)             { return Utf16ToUtf8(s.Begin(), s.GetLength()); }
WString     Utf8ToWString(const char *s, int n);
inline WString Utf8ToWString(const char *s)             { return Utf8ToWString(s, (int)strlen(s)); }
inline WString Utf8ToWString(const String& s)           { return Utf8ToWString(s.Begin(), s.GetLength()); }
WString     Utf32ToWString(const dword *s, int n);
inline WString Utf32ToWString(const int *s, int n)      { return Utf32ToWString((const dword *)s, n); }
inline WString Utf32ToWString(const Vector<int>& s)     { return Utf32ToWString(s.begin(), s.GetCount()); }
Vector<int> Utf8ToUtf32(const char *s, int n);
inline Vector<int> Utf8ToUtf32(const String& s)         { return Utf8ToUtf32(s.Begin(), s.GetLength()); }
Vector<int> Utf16ToUtf32(const wchar *s, int n);
inline Vector<int> Utf16ToUtf32(const WString& s)       { return Utf16ToUtf32(s.Begin(), s.GetLength()); }

inline bool CheckUtf8(const String& s)                  { return CheckUtf8(s.Begin(), s.GetLength()); }

// Appends the UTF-8 form of c (nothing above U+10FFFF).
void AppendUtf8(StringBuffer& b, dword c);

// One byte per decoded character: its ASCII approximation; the upper-case and lower-case forms
// upper- or lower-case the approximation (ASCII letters included).
String Utf8ToAscii(const char *s, int n);
String Utf8ToUpperAscii(const char *s, int n);
String Utf8ToLowerAscii(const char *s, int n);
inline String Utf8ToAscii(const String& s)              { return Utf8ToAscii(s.Begin(), s.GetLength()); }
inline String Utf8ToUpperAscii(const String& s)         { return Utf8ToUpperAscii(s.Begin(), s.GetLength()); }
inline String Utf8ToLowerAscii(const String& s)         { return Utf8ToLowerAscii(s.Begin(), s.GetLength()); }

} // namespace Qel
