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

template <class U>
U ScanInteger(const char *text, const char **end, int base, U null) {
	const byte *s = (const byte *)text;
	while(IsScanBlank(*s))
		s++;
	bool negative = *s == '-';
	if(*s == '-' || *s == '+')
		s++;
	unsigned d = digits.value[*s];
	if(d >= (unsigned)base) {
		if(end)
			*end = (const char *)s;
		return null;
	}
	U m = 0, limit = ~(U)0 / (U)base;
	do {
		if(m > limit || (U)(m * base) > (U)(~(U)0 - d))
			return null;
		m = m * base + d;
		d = digits.value[*++s];
	} while(d < (unsigned)base);
	if(end)
		*end = (const char *)s;
	if(m == ~(U)0)
		return null;
	return negative ? (U)(0 - m) : m;
}

} // namespace

int ScanInt(const char *text, const char **end, int base) {
	return (int)ScanInteger<dword>(text, end, base, (dword)INT_NULL);
}

int64 ScanInt64(const char *text, const char **end, int base) {
	return (int64)ScanInteger<uint64>(text, end, base, (uint64)INT64_NULL);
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

} // namespace Qel
