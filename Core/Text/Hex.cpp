// Hexadecimal texts of byte strings.
#include <Core/Core.h>

namespace Qel {

String HexEncode(const void *data, int length, int step, int separator) {
	if(length <= 0)
		return String();
	ASSERT(step >= 1);
	static const char digit[] = "0123456789abcdef";
	const byte *s = (const byte *)data;
	StringBuffer b(2 * length + (length - 1) / step);
	char *t = b.Begin();
	for(int i = 0; i < length; i++) {
		if(i && i % step == 0)
			*t++ = (char)separator;
		*t++ = digit[s[i] >> 4];
		*t++ = digit[s[i] & 15];
	}
	return String(b);
}

String HexEncodeString(const String& s, int step, int separator) {
	return HexEncode(s.Begin(), s.GetLength(), step, separator);
}

static int sHexDigit(int c) {
	if(c >= '0' && c <= '9')
		return c - '0';
	if(c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if(c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

String HexDecode(const char *begin, const char *end) {
	StringBuffer b;
	if(end > begin)
		b.Reserve((int)((end - begin) / 2));
	const char *s = begin;
	for(;;) {
		int high = -1;
		while(s < end && (high = sHexDigit((byte)*s++)) < 0)
			;
		if(high < 0 || s >= end)
			break; // no digit left, or the last one ends the range
		int low = -1;
		while(s < end && (low = sHexDigit((byte)*s++)) < 0)
			;
		// A digit followed only by other characters gives a byte of its own value.
		b.Cat(low < 0 ? high : high * 16 + low);
	}
	return String(b);
}

String HexDecode(const String& s) {
	return HexDecode(s.Begin(), s.End());
}

} // namespace Qel
