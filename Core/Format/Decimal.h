// Private to the number readers: the nearest double to a decimal number read from a text.
// The readers collect up to 19 significant digits in a 64-bit integer; the conversion then
// tries exact double arithmetic, then a 128-bit product with a power of five, and only when
// that cannot decide the rounding rereads all digits and compares exactly in big integers.
#pragma once

namespace Qel {

extern const uint64 Pow5Table128[693][2]; // 5^-342 .. 5^350

// A decimal number w * 10^exponent. many: nonzero digits after the 19 in w were dropped
// (then the number lies between w and w + 1 times 10^exponent).
struct DecimalNumber {
	uint64 w = 0;
	int64  exponent = 0;
	bool   many = false;
};

// The significant digits of a number for the exact comparison: at most 800 (a halfway point
// between two doubles has fewer), sticky when nonzero digits were dropped beyond them.
struct DecimalDigits {
	byte   digit[800];
	int    count = 0;
	int64  exponent = 0; // of the last digit kept
	bool   sticky = false;
};

// The sign of m * 2^e2 * 10^e10 - h * 2^he2, computed exactly.
int CompareScaled(uint64 m, int e2, int e10, uint64 h, int he2);

// The 192-bit product of a 64-bit number and a 128-bit table entry, words low first.
void Multiply64x128(uint64 m, const uint64 *t, uint64 p[3]);

// The nearest double to the number, +infinity when it is too large; the digits are asked for
// only when the fast paths cannot decide.
double DecimalToDouble(const DecimalNumber& n, void (*digits)(DecimalDigits&, const void *),
                       const void *text);

// Rereads the digits of a mantissa from begin to end (one separator may sit among them, and
// after it a gap that is skipped) with the explicit exponent that followed it.
template <class C>
struct DecimalText {
	const C *begin;
	const C *end;
	int64    exponent;
	const C *gap = nullptr;
	const C *gapEnd = nullptr;

	static void Read(DecimalDigits& d, const void *self);
};

template <class C>
void DecimalText<C>::Read(DecimalDigits& d, const void *self) {
	const DecimalText& t = *(const DecimalText *)self;
	int64 shift = 0; // digits after the separator, and digits dropped after the kept ones
	bool fraction = false;
	for(const C *s = t.begin; s < t.end; s++) {
		if(s == t.gap && t.gapEnd > s)
			s = t.gapEnd;
		if(s >= t.end)
			break;
		unsigned c = (unsigned)*s - '0';
		if(c > 9) {
			fraction = true;
			continue;
		}
		if(fraction)
			shift--;
		if(d.count == 0 && c == 0)
			continue;
		if(d.count < (int)sizeof(d.digit))
			d.digit[d.count++] = (byte)c;
		else {
			shift++;
			if(c)
				d.sticky = true;
		}
	}
	d.exponent = t.exponent + shift;
}

// Reads a number in the grammar of ScanDouble from s (white space already skipped): sign,
// digits with '.' (or ',' when comma) as the point, optional exponent with white space allowed
// after the e. Sets *end after the number and returns the value (infinity when out of range),
// or sets *end to null when the text is no number; failAt tells where a failure was found
// (3: no digits, 5: a bad exponent).
enum { DECIMAL_OK = 0, DECIMAL_NO_DIGITS = 3, DECIMAL_BAD_EXPONENT = 5 };

extern const double ExactPow10[23]; // 1e0 .. 1e22, exact in a double

// Appends the digits at s to w (taken counts its significant digits, at most 19); each digit
// taken adds step to the exponent, each one dropped step + 1 (step is 0 in the integer part,
// -1 in the fraction).
template <class C>
inline const C *TakeDecimalDigits(const C *s, DecimalNumber& n, int& taken, int step) {
	const C *start = s;
	if(taken < 9) {
		dword lo = (dword)n.w;
		for(; (unsigned)*s - '0' <= 9 && s - start < 9 - taken; s++)
			lo = lo * 10 + (*s - '0');
		n.w = lo;
	}
	for(; (unsigned)*s - '0' <= 9 && s - start < 19 - taken; s++)
		n.w = n.w * 10 + (*s - '0');
	int k = (int)(s - start);
	taken += k;
	n.exponent += step * k;
	for(start = s; (unsigned)*s - '0' <= 9; s++)
		n.many |= *s != '0';
	n.exponent += (step + 1) * (s - start);
	return s;
}

template <class C>
inline double ScanDecimal(const C *s, const C **end, bool comma, bool intMinExponent, int& failAt) {
	auto digit = [](C c) { return (unsigned)c - '0' <= 9; };
	auto point = [comma](C c) { return c == '.' || (comma && c == ','); };
	bool negative = *s == '-';
	if(*s == '-' || *s == '+')
		s++;
	const C *begin = s;
	if(!digit(*s) && !(point(*s) && digit(s[1]))) {
		failAt = DECIMAL_NO_DIGITS;
		*end = nullptr;
		return 0;
	}
	DecimalNumber n;
	int taken = 0;
	while(*s == '0')
		s++;
	s = TakeDecimalDigits(s, n, taken, 0);
	if(point(*s)) {
		s++;
		if(taken == 0)
			for(; *s == '0'; s++)
				n.exponent--;
		s = TakeDecimalDigits(s, n, taken, -1);
	}
	const C *mantissaEnd = s;
	int64 exponent = 0;
	if(*s == 'e' || *s == 'E') {
		s++;
		while((unsigned)*s - 1 < 32)
			s++;
		bool minus = *s == '-';
		if(*s == '-' || *s == '+')
			s++;
		if(!digit(*s)) {
			failAt = DECIMAL_BAD_EXPONENT;
			*end = nullptr;
			return 0;
		}
		int64 limit = minus && intMinExponent ? 2147483648LL : 2147483647LL;
		for(; digit(*s); s++) {
			exponent = exponent * 10 + (*s - '0');
			if(exponent > limit) {
				failAt = DECIMAL_BAD_EXPONENT;
				*end = nullptr;
				return 0;
			}
		}
		if(minus)
			exponent = -exponent;
		n.exponent += exponent;
	}
	*end = s;
	failAt = DECIMAL_OK;
	double x;
	if(!n.many && n.w <= (1ULL << 53) && n.exponent >= -22 && n.exponent <= 22)
		x = n.exponent >= 0 ? (double)n.w * ExactPow10[n.exponent] : (double)n.w / ExactPow10[-n.exponent];
	else if(n.w == 0)
		x = 0;
	else {
		DecimalText<C> text = {begin, mantissaEnd, exponent};
		x = DecimalToDouble(n, DecimalText<C>::Read, &text);
	}
	return negative ? -x : x;
}

} // namespace Qel
