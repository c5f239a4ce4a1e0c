// C string literals and JSON strings of 8-bit texts.
#include <Core/Core.h>

namespace Qel {

static void sOctal(StringBuffer& b, int c) {
	// Always three digits, so that a following digit never joins the escape.
	b.Cat('\\');
	b.Cat('0' + (c >> 6));
	b.Cat('0' + ((c >> 3) & 7));
	b.Cat('0' + (c & 7));
}

static void sUnicodeEscape(StringBuffer& b, int u) {
	static const char digit[] = "0123456789ABCDEF";
	b.Cat("\\u");
	for(int shift = 12; shift >= 0; shift -= 4)
		b.Cat(digit[(u >> shift) & 15]);
}

String CStringLiteralRange(const char *begin, const char *end, int lineLimit, const char *prefix,
                           dword flags) {
	bool json = flags & CLITERAL_JSON;
	bool utf8 = GetDefaultCharset() == CHARSET_UTF8;
	StringBuffer b;
	b.Cat('\"');
	int lineStart = 0;
	bool wrapHere = false; // the previous byte was a blank or a line feed
	for(const char *s = begin; s < end;) {
		// The test runs only between source characters, so an escape is never split and no empty
		// piece follows the last one; a line may thus run past the limit. lineStart is set after
		// the new opening quote, which keeps the prefix out of the count.
		if(b.GetLength() - lineStart > lineLimit && (!(flags & CLITERAL_WRAP_AT_SPACE) || wrapHere)) {
			b.Cat("\"\r\n");
			if(prefix)
				b.Cat(prefix);
			b.Cat('\"');
			lineStart = b.GetLength();
		}
		int c = (byte)*s;
		wrapHere = c == ' ' || c == '\n';
		if(json && c > 127) {
			const char *from = s;
			dword u;
			if(utf8)
				u = ReadUtf8CodePoint(s, end);
			else {
				u = (dword)ByteToUnicode(c, GetDefaultCharset());
				s++;
			}
			// JSON escapes hold 16 bits, so a code point above U+FFFF becomes a surrogate pair:
			// for U+1F600, 0xF600 >> 10 is 0x3D, giving D83D, and the low ten bits 0x200 give
			// DE00. Lower code points keep their source bytes.
			if(u > 0xFFFF) {
				sUnicodeEscape(b, 0xD800 + ((u - 0x10000) >> 10));
				sUnicodeEscape(b, 0xDC00 + (u & 0x3FF));
			}
			else
				b.Cat(from, int(s - from));
			continue;
		}
		s++;
		const char *named = nullptr;
		switch(c) {
		case '\a': named = json ? nullptr : "\\a"; break; // JSON has no \a and no \v
		case '\b': named = "\\b"; break;
		case '\t': named = "\\t"; break;
		case '\n': named = "\\n"; break;
		case '\v': named = json ? nullptr : "\\v"; break;
		case '\f': named = "\\f"; break;
		case '\r': named = "\\r"; break;
		case '\"': named = "\\\""; break;
		case '\\': named = "\\\\"; break;
		}
		if(named)
			b.Cat(named);
		else if(json && (c < 32 || c == 127))
			sUnicodeEscape(b, c);
		else if(!json && (c < 32 || c == 127 || c == 255 || (c > 126 && (flags & CLITERAL_OCTAL_HIGH))))
			sOctal(b, c);
		else
			b.Cat(c);
	}
	b.Cat('\"');
	return String(b);
}

// The text ends at its first NUL and s must not be null; the String overload goes by length and
// escapes an inner NUL.
String CStringLiteral(const char *s, int lineLimit, const char *prefix, dword flags) {
	return CStringLiteralRange(s, s + strlen(s), lineLimit, prefix, flags);
}

String CStringLiteral(const String& s, int lineLimit, const char *prefix, dword flags) {
	return CStringLiteralRange(s.Begin(), s.End(), lineLimit, prefix, flags);
}

} // namespace Qel
