// The integer readers and the two double readers.
#include <Core/Core.h>
#include "Decimal.h"

#include <math.h>

namespace Qel {

namespace {

// The digit value of '0'-'9', 'A'-'Z' and 'a'-'z', else 255.
struct DigitTable {
	byte value[256] = {};

	constexpr DigitTable() {
		for(int i = 0; i < 256; i++)
			value[i] = 255;
		for(int i = 0; i < 10; i++)
			value['0' + i] = (byte)i;
		for(int i = 0; i < 26; i++)
			value['A' + i] = value['a' + i] = (byte)(10 + i);
	}
};

constexpr DigitTable digits; // constant, so usable from static initialisers

inline bool IsScanBlank(int c) { return (unsigned)c - 1 < 32; }

// The digit value of an 8-bit or 16-bit character.
inline unsigned Digit(byte c)  { return digits.value[c]; }
inline unsigned Digit(wchar c) { return c < 256 ? digits.value[c] : 255; }

// Digits of the base accumulated without sign or blanks: all ones when the first is no digit
// (end at the start) or the value does not fit (end not written).
template <class U, class C>
U ScanMagnitude(const C *s, const C **end, int base) {
	unsigned d = Digit(*s);
	if(d >= (unsigned)base) {
		if(end)
			*end = s;
		return ~(U)0;
	}
	U m = 0, limit = ~(U)0 / (U)base;
	do {
		if(m > limit || (U)(m * base) > (U)(~(U)0 - d))
			return ~(U)0;
		m = m * base + d;
		d = Digit(*++s);
	} while(d < (unsigned)base);
	if(end)
		*end = s;
	return m;
}

template <class U, class C>
U ScanInteger(const C *s, const C **end, int base, U null) {
	while(IsScanBlank(*s))
		s++;
	bool negative = *s == '-';
	if(*s == '-' || *s == '+')
		s++;
	if(Digit(*s) >= (unsigned)base) {
		if(end)
			*end = s;
		return null;
	}
	U m = ScanMagnitude<U>(s, end, base);
	if(m == ~(U)0) // too large (end not written), or the value of all ones
		return null;
	return negative ? (U)(0 - m) : m;
}

} // namespace

int ScanInt(const char *text, const char **end, int base) {
	return (int)ScanInteger<dword>((const byte *)text, (const byte **)end, base, (dword)INT_NULL);
}

int64 ScanInt64(const char *text, const char **end, int base) {
	return (int64)ScanInteger<uint64>((const byte *)text, (const byte **)end, base, (uint64)INT64_NULL);
}

int ScanIntW(const wchar *text, const wchar **end, int base) {
	return (int)ScanInteger<dword>(text, end, base, (dword)INT_NULL);
}

dword ScanUnsignedBase(const char *text, const char **end, int base) {
	return ScanMagnitude<dword>((const byte *)text, (const byte **)end, base);
}

dword ScanUnsignedBaseW(const wchar *text, const wchar **end, int base) {
	return ScanMagnitude<dword>(text, end, base);
}

uint64 ScanUnsignedBase64(const char *text, const char **end, int base) {
	return ScanMagnitude<uint64>((const byte *)text, (const byte **)end, base);
}

double ScanDouble(const char *text, const char **end, bool comma) {
	const char *s = text;
	while(IsScanBlank((byte)*s))
		s++;
	const char *after;
	int failAt;
	double x = ScanDecimal(s, &after, comma, false, failAt);
	if(!after || isinf(x)) {
		if(end)
			*end = text;
		return DOUBLE_NULL;
	}
	if(end)
		*end = after;
	return x;
}

double ScanDoubleW(const wchar *text, const wchar **end, bool comma) {
	const wchar *s = text;
	while(IsScanBlank(*s))
		s++;
	const wchar *after;
	int failAt;
	double x = ScanDecimal(s, &after, comma, true, failAt);
	if(end)
		*end = after ? after : failAt == DECIMAL_NO_DIGITS ? text : s;
	return after && !isinf(x) ? x : DOUBLE_NULL;
}

double ScanDoubleOrZero(const char *text) {
	double x = ScanDouble(text, nullptr, true);
	return IsNull(x) ? 0 : x;
}

} // namespace Qel
