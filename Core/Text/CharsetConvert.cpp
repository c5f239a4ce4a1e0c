// Conversions between the 8-bit character sets, UTF-8 and UTF-16; case changes, ASCII
// approximation and comparison without case of 8-bit text in a set.
#include <Core/Core.h>

namespace Qel {

// Converts text by way of Unicode: a set's table turns a byte into a code point, and its reverse
// map turns a code point into a byte. Code that needs the way back takes the record from
// GetCharsetReverse, which builds the map first; the other direction makes do with GetCharsetData.
// The functions on whole texts resolve the set number, branch off UTF-8 to UTF-16 or the Utf8
// helpers, and treat an 8-bit set byte by byte in a buffer of the same length.
int ByteToUnicode(int b, int cs)
{
	b &= 255;
	return b < 128 ? b : GetCharsetData(ResolveCharset(cs)).ToUnicode(b);
}

void ByteToUnicode(wchar *t, const char *s, int n, int cs)
{
	const CharsetData& d = GetCharsetData(ResolveCharset(cs));
	for(int i = 0; i < n; i++)
		t[i] = (wchar)d.ToUnicode((byte)s[i]);
}

int UnicodeToByte(int c, int cs, int defchar)
{
	return GetCharsetReverse(ResolveCharset(cs)).FromUnicode((dword)c, defchar);
}

void UnicodeToByte(char *t, const wchar *s, int n, int cs, int defchar)
{
	GetCharsetReverse(ResolveCharset(cs)).FromUnicode(t, s, s + n, defchar);
}

void ConvertCharset(char *t, int tcs, const char *s, int scs, int n)
{
	const CharsetData& sd = GetCharsetData(ResolveCharset(scs));
	// The target 253 has no record: the registry's array ends at position 252, so this case must
	// be dealt with before GetCharsetReverse uses the number as an index.
	if(tcs == CHARSET_TOASCII) {
		for(int i = 0; i < n; i++)
			t[i] = (char)ToAsciiChar(sd.ToUnicode((byte)s[i]));
		return;
	}
	const CharsetData& td = GetCharsetReverse(ResolveCharset(tcs));
	for(int i = 0; i < n; i++)
		t[i] = (char)td.Lookup(sd.ToUnicode((byte)s[i]));
}

static bool IsUpperChar(int c)
{
	// The unsigned comparison sends a negative c to the function instead of reading before the
	// start of the table.
	return (unsigned)c < 2048 ? UnicodeInfoTable[c] & UNICODE_UPPER : IsUpperRune(c);
}

static bool IsLowerChar(int c)
{
	return (unsigned)c < 2048 ? UnicodeInfoTable[c] & UNICODE_LOWER : IsLowerRune(c);
}

// The code point of c: c itself in UTF-8, else the character of its low byte in the set.
static int CodePointOf(int c, int cs)
{
	return cs == CHARSET_UTF8 ? c : ByteToUnicode(c, cs);
}

bool IsLetter(int c, int cs) { return IsLetterChar(CodePointOf(c, ResolveCharset(cs))); }
bool IsUpper(int c, int cs)  { return IsUpperChar(CodePointOf(c, ResolveCharset(cs))); }
bool IsLower(int c, int cs)  { return IsLowerChar(CodePointOf(c, ResolveCharset(cs))); }
int  ToAscii(int c, int cs)  { return ToAsciiChar(CodePointOf(c, ResolveCharset(cs))); }

int ToUpper(int c, int cs)
{
	cs = ResolveCharset(cs);
	if(cs == CHARSET_UTF8)
		return ToUpperChar(c);
	const CharsetData& d = GetCharsetReverse(cs);
	// The changed character has to exist in the set: in ISO 8859-1 the upper case of byte 255 is
	// U+0178, which has no byte there, so the result is 31.
	return d.Lookup(ToUpperChar(d.ToUnicode(c & 255)));
}

int ToLower(int c, int cs)
{
	cs = ResolveCharset(cs);
	if(cs == CHARSET_UTF8)
		return ToLowerChar(c);
	const CharsetData& d = GetCharsetReverse(cs);
	return d.Lookup(ToLowerChar(d.ToUnicode(c & 255)));
}

void ToUpperBytes(char *t, const char *s, int n, int cs)
{
	const CharsetData& d = GetCharsetReverse(ResolveCharset(cs));
	// Each byte is read before its own position is written and no other position is touched, which
	// is what allows t to be s.
	for(int i = 0; i < n; i++)
		t[i] = (char)d.Lookup(ToUpperChar(d.ToUnicode((byte)s[i])));
}

void ToLowerBytes(char *t, const char *s, int n, int cs)
{
	const CharsetData& d = GetCharsetReverse(ResolveCharset(cs));
	for(int i = 0; i < n; i++)
		t[i] = (char)d.Lookup(ToLowerChar(d.ToUnicode((byte)s[i])));
}

void ToAsciiBytes(char *t, const char *s, int n, int cs)
{
	const CharsetData& d = GetCharsetData(ResolveCharset(cs));
	for(int i = 0; i < n; i++)
		t[i] = (char)ToAsciiChar(d.ToUnicode((byte)s[i]));
}

WString ToWString(const char *s, int n, int cs)
{
	cs = ResolveCharset(cs);
	if(cs == CHARSET_UTF8)
		return Utf8ToWString(s, n);
	WStringBuffer b;
	b.SetLength(n);
	ByteToUnicode(b.Begin(), s, n, cs);
	return WString(b);
}

WString ToWString(const String& s, int cs)
{
	return ToWString(s.Begin(), s.GetLength(), cs);
}

// The replacement defchar counts only for an 8-bit target; the UTF-8 and ASCII branches return
// without using it.
String FromWString(const wchar *s, int n, int cs, int defchar)
{
	cs = ResolveCharset(cs);
	if(cs == CHARSET_UTF8)
		return Utf16ToUtf8(s, n);
	if(cs == CHARSET_TOASCII) // by characters, as for UTF-8 text
		return Utf8ToAscii(Utf16ToUtf8(s, n));
	StringBuffer b;
	// One byte is written for each 16-bit unit, so a surrogate pair takes two bytes of the result.
	b.SetLength(n);
	UnicodeToByte(b.Begin(), s, n, cs, defchar);
	return String(b);
}

String FromWString(const WString& s, int cs, int defchar)
{
	return FromWString(s.Begin(), s.GetLength(), cs, defchar);
}

String FromWString(const wchar *s)
{
	int n = 0;
	// A null s leaves n at 0, so it is handed on as a run without units and is not read.
	if(s)
		while(s[n])
			n++;
	return FromWString(s, n, CHARSET_DEFAULT, CHARSET_UNMAPPED);
}

String ConvertCharset(const String& s, int tcs, int scs, int defchar)
{
	tcs = ResolveCharset(tcs);
	scs = ResolveCharset(scs);
	// The numbers are compared after resolving, so 0 and the number of the default set count as
	// the same set, and the text comes back as it is.
	if(tcs == scs)
		return s;
	// FromWString would reach the same Utf8ToAscii after going to UTF-16 and back; the direct call
	// spares both steps.
	if(scs == CHARSET_UTF8 && tcs == CHARSET_TOASCII)
		return Utf8ToAscii(s);
	if(scs == CHARSET_UTF8)
		return FromWString(Utf8ToWString(s.Begin(), s.GetLength()), tcs, defchar);
	if(tcs == CHARSET_UTF8) {
		WString w = ToWString(s, scs);
		return Utf16ToUtf8(w.Begin(), w.GetLength());
	}
	StringBuffer b;
	b.SetLength(s.GetLength());
	ConvertCharset(b.Begin(), tcs, s.Begin(), scs, s.GetLength());
	return String(b);
}

typedef void (*BytesFn)(char *t, const char *s, int n, int cs);

// The buffer gets its full length before fn runs, so fn must write exactly n bytes. The callers
// have already resolved cs and handled UTF-8, which the byte functions cannot take.
static String ConvertBytes(const char *s, int n, int cs, BytesFn fn)
{
	StringBuffer b;
	b.SetLength(n);
	fn(b.Begin(), s, n, cs);
	return String(b);
}

static String ToUpperText(const char *s, int n, int cs)
{
	cs = ResolveCharset(cs);
	if(cs == CHARSET_UTF8) {
		WString w = ToUpper(Utf8ToWString(s, n));
		return Utf16ToUtf8(w.Begin(), w.GetLength());
	}
	return ConvertBytes(s, n, cs, ToUpperBytes);
}

static String ToLowerText(const char *s, int n, int cs)
{
	cs = ResolveCharset(cs);
	if(cs == CHARSET_UTF8) {
		WString w = ToLower(Utf8ToWString(s, n));
		return Utf16ToUtf8(w.Begin(), w.GetLength());
	}
	return ConvertBytes(s, n, cs, ToLowerBytes);
}

String ToUpper(const String& s, int cs) { return ToUpperText(s.Begin(), s.GetLength(), cs); }
String ToLower(const String& s, int cs) { return ToLowerText(s.Begin(), s.GetLength(), cs); }
// The versions for a plain pointer measure the text with strlen, so s must be NUL-terminated and
// not null.
String ToUpper(const char *s, int cs)   { return ToUpperText(s, (int)strlen(s), cs); }
String ToLower(const char *s, int cs)   { return ToLowerText(s, (int)strlen(s), cs); }

static String ToAsciiText(const char *s, int n, int cs)
{
	cs = ResolveCharset(cs);
	if(cs == CHARSET_UTF8)
		return Utf8ToAscii(s, n);
	return ConvertBytes(s, n, cs, ToAsciiBytes);
}

String ToAscii(const String& s, int cs) { return ToAsciiText(s.Begin(), s.GetLength(), cs); }
String ToAscii(const char *s, int cs)   { return ToAsciiText(s, (int)strlen(s), cs); }

// The ASCII approximation in one case: the flat tables below U+0800, then an ASCII change.
static void ToCaseAsciiBytes(char *t, const char *s, int n, int cs, bool upper)
{
	// The number indexes the registry directly, so it must be resolved already; ToUpperAscii and
	// ToLowerAscii do this before they pass it on.
	const CharsetData& d = GetCharsetData(cs);
	const byte *flat = upper ? UnicodeAsciiUpperTable : UnicodeAsciiLowerTable;
	for(int i = 0; i < n; i++) {
		int c = d.ToUnicode((byte)s[i]);
		if(c < 2048)
			t[i] = (char)flat[c];
		else {
			int a = ToAsciiRune(c);
			// Flipping bit 0x20 is right only for a letter of the other case, which the test
			// ensures: for upper, 'a' (97) becomes 'A' (65), while 'A' and '1' stay as they are.
			if(upper ? a >= 'a' && a <= 'z' : a >= 'A' && a <= 'Z')
				a ^= 0x20;
			t[i] = (char)a;
		}
	}
}

static void ToUpperAsciiBytes(char *t, const char *s, int n, int cs)
{
	ToCaseAsciiBytes(t, s, n, cs, true);
}

static void ToLowerAsciiBytes(char *t, const char *s, int n, int cs)
{
	ToCaseAsciiBytes(t, s, n, cs, false);
}

String ToUpperAscii(const String& s, int cs)
{
	cs = ResolveCharset(cs);
	if(cs == CHARSET_UTF8)
		return Utf8ToUpperAscii(s.Begin(), s.GetLength());
	return ConvertBytes(s.Begin(), s.GetLength(), cs, ToUpperAsciiBytes);
}

String ToLowerAscii(const String& s, int cs)
{
	cs = ResolveCharset(cs);
	if(cs == CHARSET_UTF8)
		return Utf8ToLowerAscii(s.Begin(), s.GetLength());
	return ConvertBytes(s.Begin(), s.GetLength(), cs, ToLowerAsciiBytes);
}

// A byte whose upper case the set lacks compares as itself, not as 31: otherwise two
// different such characters (in ISO 8859-1 y with diaeresis and the micro sign, and the
// control byte 31 itself) would compare equal.
static int CompareNoCase(const char *a, int an, const char *b, int bn, int cs)
{
	cs = ResolveCharset(cs);
	if(cs == CHARSET_UTF8)
		return CompareNoCase(Utf8ToWString(a, an), Utf8ToWString(b, bn));
	const CharsetData& d = GetCharsetReverse(cs);
	auto upper = [&](byte c) {
		int u = d.Lookup(ToUpperChar(d.ToUnicode(c)));
		return u == CHARSET_UNMAPPED ? c : u;
	};
	// Only the common length is compared here; when it is equal the shorter text comes first, so
	// "ab" against "ABC" gives -1.
	int n = an < bn ? an : bn;
	for(int i = 0; i < n; i++) {
		int ua = upper((byte)a[i]);
		int ub = upper((byte)b[i]);
		// The difference is between bytes of the set, not code points, so the order follows the
		// set's own layout: 'b' against 'A' gives 66 - 65 = 1.
		if(ua != ub)
			return ua - ub;
	}
	return an < bn ? -1 : an > bn ? 1 : 0;
}

int CompareNoCase(const String& a, const String& b, int cs)
{
	return CompareNoCase(a.Begin(), a.GetLength(), b.Begin(), b.GetLength(), cs);
}

int CompareNoCase(const String& a, const char *b, int cs)
{
	return CompareNoCase(a.Begin(), a.GetLength(), b, (int)strlen(b), cs);
}

} // namespace Qel
