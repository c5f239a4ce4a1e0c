// Quoted-printable, Base64, HTML escaping and the MIME character set names.
#include <Core/Core.h>

namespace Qel {

static const char sHexDigits[] = "0123456789ABCDEF";

static void sCatHexEscape(StringBuffer& b, int lead, int c)
{
	char h[3] = {(char)lead, sHexDigits[c >> 4], sHexDigits[c & 15]};
	b.Cat(h, 3);
}

String QPEncode(const char *s)
{
	StringBuffer b;
	int count = 0;
	for(; *s; s++) {
		int c = (byte)*s;
		if(c == '\r')
			continue;
		if(c == '\n') {
			b.Cat("\r\n", 2);
			count = 0;
			continue;
		}
		bool plain = c >= '!' && c <= '~' && c != '=' && c != '_';
		if(c == ' ' || c == '\t') // white space at a line end would be lost in transport
			plain = !(s[1] == 0 || s[1] == '\n' || (s[1] == '\r' && (s[2] == 0 || s[2] == '\n')));
		if(plain) {
			b.Cat(c);
			count++;
		}
		else {
			sCatHexEscape(b, '=', c);
			count += 3;
		}
		if(count >= 71) {
			b.Cat("=\r\n", 3);
			count = 0;
		}
	}
	return String(b);
}

// A NUL stands for the digit 0 (and is not consumed).
static int sQPDigit(int c)
{
	if(c == 0)
		return 0;
	int v = HexDigitValue(c);
	return v < 16 ? v : -1;
}

String QPDecode(const char *s, bool underscoreAsBlank)
{
	StringBuffer b;
	while(*s) {
		int c = (byte)*s;
		if(c == '=') {
			int a = (byte)s[1], z = a ? (byte)s[2] : 0;
			int h = sQPDigit(a), l = sQPDigit(z);
			if(h >= 0 && l >= 0)
				b.Cat(h * 16 + l);
			// Anything else after '=', a soft line break included, is dropped.
			s += 1 + (a != 0) + (a && z);
			continue;
		}
		b.Cat(c == '_' && underscoreAsBlank ? ' ' : c);
		s++;
	}
	return String(b);
}

static const char sBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12-bit value: half of a 3-byte group at one lookup.
struct sBase64Pairs {
	char pair[4096][2];
	constexpr sBase64Pairs() : pair() {
		for(int i = 0; i < 4096; i++) {
			pair[i][0] = sBase64[i >> 6];
			pair[i][1] = sBase64[i & 63];
		}
	}
};

static constexpr sBase64Pairs sPairs;

String Base64Encode(const char *begin, const char *end)
{
	int n = int(end - begin);
	if(n <= 0)
		return String();
	const byte *s = (const byte *)begin;
	StringBuffer b((n + 2) / 3 * 4);
	char *t = b.Begin();
	for(; n >= 4; n -= 3, s += 3, t += 4) { // a 4-byte load, of which 3 are used
		dword v;
		memcpy(&v, s, 4);
		v = __builtin_bswap32(v) >> 8;
		memcpy(t, sPairs.pair[v >> 12], 2);
		memcpy(t + 2, sPairs.pair[v & 0xFFF], 2);
	}
	if(n == 3) {
		dword v = (s[0] << 16) | (s[1] << 8) | s[2];
		memcpy(t, sPairs.pair[v >> 12], 2);
		memcpy(t + 2, sPairs.pair[v & 0xFFF], 2);
		n = 0;
	}
	if(n) {
		dword v = (s[0] << 16) | (n > 1 ? s[1] << 8 : 0);
		t[0] = sBase64[v >> 18];
		t[1] = sBase64[(v >> 12) & 63];
		t[2] = n > 1 ? sBase64[(v >> 6) & 63] : '=';
		t[3] = '=';
	}
	return String(b);
}

String Base64Encode(const char *s, int length)
{
	return Base64Encode(s, s + length);
}

String Base64Encode(const String& s)
{
	return Base64Encode(s.Begin(), s.End());
}

enum { B64_SKIP = 64, B64_STOP = 65 };

// The value of each byte, and for whole groups the value already in its place of the 24
// bits, with a bit above them set for every byte outside the alphabet.
struct sBase64Values {
	byte  value[256];
	dword placed[4][256];
	constexpr sBase64Values() : value(), placed() {
		for(int i = 0; i < 256; i++)
			value[i] = i <= 32 ? B64_SKIP : B64_STOP;
		for(int i = 0; i < 64; i++)
			value[(byte)sBase64[i]] = i;
		for(int k = 0; k < 4; k++)
			for(int i = 0; i < 256; i++)
				placed[k][i] = value[i] < 64 ? (dword)value[i] << (18 - 6 * k) : 0x01000000;
	}
};

static constexpr sBase64Values sValues;

String Base64Decode(const char *begin, const char *end)
{
	if(end <= begin)
		return String();
	const byte *s = (const byte *)begin, *e = (const byte *)end;
	// One byte of room beyond the result: a group is stored as 4 bytes, the last one of
	// which the next group overwrites.
	StringBuffer b(int((e - s) / 4 * 3 + 4));
	byte *t = (byte *)b.Begin();
	const byte *v = sValues.value;
	const dword (*placed)[256] = sValues.placed;
	dword acc = 0;
	int k = 0;
	while(s < e) {
		if(k == 0) // whole groups of four alphabet characters at once
			for(; e - s >= 4; s += 4, t += 3) {
				dword w = placed[0][s[0]] | placed[1][s[1]] | placed[2][s[2]] | placed[3][s[3]];
				if(w >> 24)
					break;
				w = __builtin_bswap32(w << 8);
				memcpy(t, &w, 4);
			}
		if(s >= e)
			break;
		int x = v[*s++];
		if(x == B64_SKIP)
			continue;
		if(x == B64_STOP)
			break;
		acc = (acc << 6) | x;
		if(++k == 4) {
			t[0] = byte(acc >> 16);
			t[1] = byte(acc >> 8);
			t[2] = byte(acc);
			t += 3;
			acc = 0;
			k = 0;
		}
	}
	if(k == 2)
		*t++ = byte(acc >> 4);
	else if(k == 3) {
		t[0] = byte(acc >> 10);
		t[1] = byte(acc >> 2);
		t += 2;
	}
	b.SetLength(int(t - (byte *)b.Begin()));
	return String(b);
}

String Base64Decode(const char *s, int length)
{
	return Base64Decode(s, s + length);
}

String Base64Decode(const String& s)
{
	return Base64Decode(s.Begin(), s.End());
}

String HtmlEscape(const char *s)
{
	StringBuffer b;
	for(; *s; s++) {
		int c = (byte)*s;
		switch(c) {
		case 31: b.Cat("&nbsp;"); break;
		case '"': b.Cat("&quot;"); break;
		case '&': b.Cat("&amp;"); break;
		case '<': b.Cat("&lt;"); break;
		case '>': b.Cat("&gt;"); break;
		default:
			if(c < 31) {
				char h[8];
				b.Cat(h, snprintf(h, sizeof(h), "&#%d;", c));
			}
			else
				b.Cat(c);
		}
	}
	return String(b);
}

String MimeCharsetName(byte charset)
{
	static const char *const names[] = {
	    nullptr,       "ISO-8859-1",   "ISO-8859-2",   "ISO-8859-3",   "ISO-8859-4",
	    "ISO-8859-5",  "ISO-8859-6",   "ISO-8859-7",   "ISO-8859-8",   "ISO-8859-9",
	    "ISO-8859-10", "ISO-8859-13",  "ISO-8859-14",  "ISO-8859-15",  "ISO-8859-16",
	    "windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254",
	    "windows-1255", "windows-1256", "windows-1257", "windows-1258",
	};
	int cs = charset ? charset : GetDefaultCharset();
	if(cs == CHARSET_UTF8)
		return "UTF-8";
	if(cs == CHARSET_TOASCII)
		return "us-ascii";
	return cs > 0 && cs < (int)(sizeof(names) / sizeof(*names)) ? String(names[cs]) : String();
}

} // namespace Qel
