// printf into a String and the integer text forms.
#include <Core/Core.h>

#include <stdio.h>

namespace Qel {

// Formatted into a stack buffer first; a longer result is formatted again into a block of
// the size it needs, so no output is ever cut or written past its buffer.
String VSprintf(const char *format, va_list args) {
	char buffer[1500];
	va_list a;
	va_copy(a, args);
	int n = vsnprintf(buffer, sizeof(buffer), format, a);
	va_end(a);
	if(n >= 0 && n < (int)sizeof(buffer))
		return String(buffer, n);
	// msvcrt's vsnprintf answers -1 rather than the length when the buffer is too small.
	for(int size = n >= 0 ? n + 1 : 2 * (int)sizeof(buffer);; size *= 2) {
		StringBuffer b(size);
		va_copy(a, args);
		int m = vsnprintf(b.Begin(), size, format, a);
		va_end(a);
		if(m >= 0 && m < size) {
			b.SetLength(m);
			return String(b);
		}
		if(m >= size)
			size = (m + 1) / 2 + 1; // doubled to m + 1 or more
		if(size > (1 << 29))
			Panic("Sprintf output is too big!");
	}
}

String Sprintf(const char *format, ...) {
	va_list args;
	va_start(args, format);
	String r = VSprintf(format, args);
	va_end(args);
	return r;
}

String FormatUnsigned(unsigned v) { return FormatInt64Decimal(v); }

static const char digitsLower[] = "0123456789abcdefghijklmnopqrstuvwxyz";
static const char digitsUpper[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

String FormatIntegerBase(int v, int base, int width, char fill, int signMode, bool upper) {
	if(base < 2 || base > 36)
		return "<invalid base>";
	const char *digit = upper ? digitsUpper : digitsLower;
	char h[48];
	char *e = h + sizeof(h), *p = e;
	unsigned m = (unsigned)v;
	char sign = 0;
	if(signMode >= 0) {
		if(v == INT_MIN)
			m = 0; // the int Null: no digits and no sign
		else if(v < 0) {
			m = 0u - m;
			sign = '-';
		}
		else if(signMode > 0)
			sign = '+';
	}
	if(signMode < 0 || v != INT_MIN)
		do {
			*--p = digit[m % base];
			m /= base;
		} while(m);
	int n = (int)(e - p);
	String r;
	if(fill == '0') {
		if(sign)
			r.Cat(sign);
		for(int i = n; i < width; i++)
			r.Cat('0');
	}
	else {
		for(int i = n + (sign != 0); i < width; i++)
			r.Cat(fill);
		if(sign)
			r.Cat(sign);
	}
	r.Cat(p, n);
	return r;
}

String FormatIntDecimal(int v) {
	char h[16];
	char *e = h + sizeof(h), *p = e;
	unsigned m = v < 0 ? 0u - (unsigned)v : (unsigned)v;
	if(v == INT_MIN)
		return String();
	do {
		*--p = (char)('0' + m % 10);
		m /= 10;
	} while(m);
	if(v < 0)
		*--p = '-';
	return String(p, (int)(e - p));
}

String FormatIntPadded(int v, int width, char fill, int signMode) {
	return FormatIntegerBase(v, 10, width, fill, signMode);
}

String FormatIntHex(int v, int width, char fill)      { return FormatIntegerBase(v, 16, width, fill, -1); }
String FormatIntHexUpper(int v, int width, char fill) { return FormatIntegerBase(v, 16, width, fill, -1, true); }
String FormatIntOctal(int v, int width, char fill)    { return FormatIntegerBase(v, 8, width, fill, -1); }

String IntToString(int v) { return FormatIntDecimal(v); }

String FormatInt64Decimal(uint64 v) {
	char h[24];
	char *e = h + sizeof(h), *p = e;
	do {
		*--p = (char)('0' + v % 10);
		v /= 10;
	} while(v);
	return String(p, (int)(e - p));
}

String FormatInt64(int64 v) {
	if(IsNull(v))
		return String();
	return v < 0 ? "-" + FormatInt64Decimal(0 - (uint64)v) : FormatInt64Decimal(v);
}

String FormatInt64Hex(uint64 v) {
	char h[20];
	char *e = h + sizeof(h), *p = e;
	do {
		*--p = digitsLower[v & 15];
		v >>= 4;
	} while(v);
	return String(p, (int)(e - p));
}

String FormatPointer(const void *p) { return "0x" + FormatIntHex((int)(uintptr_t)p, 8, '0'); }

String BoolToString(bool b) { return b ? "true" : "false"; }

String FormatIntAlpha(int n, bool upper) {
	if(n == 0 || n == INT_MIN)
		return String();
	if(n < 0)
		return "-" + FormatIntAlpha(-n, upper);
	char h[16];
	char *e = h + sizeof(h), *p = e;
	char a = upper ? 'A' : 'a';
	for(;;) {
		int r = n % 26;
		*--p = (char)(a + (r ? r : 26) - 1);
		if(n <= 26)
			break;
		n = (n - 1) / 26;
	}
	return String(p, (int)(e - p));
}

String FormatIntRoman(int n, bool upper) {
	if(n == 0 || n == INT_MIN)
		return String();
	if(n < 0)
		return "-" + FormatIntRoman(-n, upper);
	String r;
	int lower = upper ? 0 : 32;
	for(int i = n / 1000; i > 0; i--)
		r.Cat('M' + lower);
	n %= 1000;
	static const int value[] = {1000, 500, 100, 50, 10, 5, 1};
	static const char letter[] = "MDCLXVI";
	for(int i = 0; i < 7; i++) {
		while(n >= value[i]) {
			r.Cat(letter[i] + lower);
			n -= value[i];
		}
		// The subtractive pair with the next power of ten below: CM, CD, XC, XL, IX, IV.
		int j = i + 2 - (i & 1); // the index of that power of ten (100, 100, 10, 10, 1, 1)
		if(j < 7 && n >= value[i] - value[j]) {
			r.Cat(letter[j] + lower);
			r.Cat(letter[i] + lower);
			n -= value[i] - value[j];
		}
	}
	return r;
}

void TruncateChars(String& s, int n) {
	if(GetDefaultCharset() == CHARSET_UTF8) {
		WString w = s.ToWString();
		if(n < w.GetLength())
			s = w.Mid(0, n).ToString();
	}
	else if(n < s.GetLength())
		s.Trim(n);
}

} // namespace Qel
